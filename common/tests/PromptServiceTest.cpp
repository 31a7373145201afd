#include "core/PromptService.h"

#include <gtest/gtest.h>

namespace {

TEST(RecordingPrompt, RecordsTextsAndAnswersFromTheScriptThenWithTheFirstButton) {
  suite::RecordingPrompt prompt;
  prompt.queueAnswer(suite::No);
  EXPECT_EQ(prompt.show(suite::MessageType::Confirmation, QStringLiteral("Сохранить?"),
                        suite::Yes | suite::No | suite::Cancel),
            suite::No);
  EXPECT_EQ(prompt.show(suite::MessageType::Confirmation, QStringLiteral("Ещё?"), suite::Cancel | suite::Yes),
            suite::Yes);
  prompt.error(QStringLiteral("Ошибка"));
  ASSERT_EQ(prompt.shown().size(), 3u);
  EXPECT_EQ(prompt.shown()[2].type, suite::MessageType::Error);
  EXPECT_EQ(prompt.texts(), (QStringList{QStringLiteral("Сохранить?"), QStringLiteral("Ещё?"),
                                         QStringLiteral("Ошибка")}));
}

}  // namespace
