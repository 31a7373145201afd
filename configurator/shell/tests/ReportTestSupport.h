#pragma once
// Shared fixtures of the report tests: a small row tree with every kind of
// line and the awkward texts, a new configuration of a model loaded as the
// window loads it (embedded placeholder factory images), a fixed time of
// printing, and golden files under tests/golden.
//
// QUELLOR_UPDATE_GOLDEN=1 rewrites the golden files instead of comparing.
#include "BuilderList.h"
#include "DeviceCatalogue.h"
#include "FactoryImageStore.h"
#include "InsDevices.h"
#include "InspectorHost.h"

#include "core/PromptService.h"
#include "core/ReportLayout.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QSaveFile>

#include <memory>

namespace quellor::test {

inline const QDateTime kPrintedAt(QDate(2024, 3, 5), QTime(14, 7, 9));

// Two levels of categories, check rows both ways, a disabled value row,
// a hidden row, texts longer than their fields, line breaks, RTF's special
// characters and a letter Windows-1251 does not have; 61 lines, two pages.
inline void buildFixtureTree(ParameterTree& tree) {
  auto add = [&tree](ParameterRow* parent, RowKind kind, const QString& name, const QString& caption,
                     const QString& text = {}) -> ParameterRow& {
    RowFields f;
    f.kind = kind;
    f.name = name;
    f.caption = caption;
    f.text = text;
    f.readOnly = f.categoryStyle = kind == RowKind::Category;
    return tree.add(parent, f);
  };
  ParameterRow& loops = add(nullptr, RowKind::Category, QStringLiteral("Loops"), QStringLiteral("Параметры шлейфов"));
  ParameterRow& kinds = add(&loops, RowKind::Category, QStringLiteral("Kinds"), QStringLiteral("Назначение шлейфов"));
  add(&kinds, RowKind::Pick, QStringLiteral("Naz_sl1"), QStringLiteral("Шлейф №1"), QStringLiteral("Пожарный"));
  add(&kinds, RowKind::Pick, QStringLiteral("Naz_sl2"), QStringLiteral("Шлейф №2"), QStringLiteral("Охранный"));
  add(&loops, RowKind::Check, QStringLiteral("Sound"), QStringLiteral("Звук"), QStringLiteral("1"));
  add(&loops, RowKind::Check, QStringLiteral("Light"), QStringLiteral("Свет"), QStringLiteral("0"));
  add(&loops, RowKind::Text, QStringLiteral("Off"), QStringLiteral("Недоступный параметр"), QStringLiteral("7"))
      .setCategoryStyle(true);
  add(&loops, RowKind::Text, QStringLiteral("Hidden"), QStringLiteral("Скрытый параметр"), QStringLiteral("3"))
      .setVisible(false);
  add(nullptr, RowKind::Text, QStringLiteral("LongCaption"),
      QStringLiteral("Очень длинное название параметра, ") + QString(80, u'Ш'), QStringLiteral("1"));
  add(nullptr, RowKind::Text, QStringLiteral("LongValue"), QStringLiteral("Длинное значение"),
      QStringLiteral("Значение ") + QString(70, u'Ж'));
  add(nullptr, RowKind::Text, QStringLiteral("Breaks"), QStringLiteral("Строка\r\nс переводом"),
      QStringLiteral("a\tb"));
  add(nullptr, RowKind::Text, QStringLiteral("Special"), QStringLiteral("Скобки {x} и \\ черта"),
      QStringLiteral("Ω-метр"));
  ParameterRow& zones = add(nullptr, RowKind::Category, QStringLiteral("Zones"), QStringLiteral("Зоны"));
  for (int i = 1; i <= 48; ++i)
    add(&zones, RowKind::Text, QStringLiteral("Zone%1").arg(i), QStringLiteral("Зона №%1").arg(i),
        QString::number(i * 10));
}

// A new configuration of a model, its inspector built and its dependent
// rows settled, as the window shows it.
struct NewConfiguration {
  suite::RecordingPrompt prompt;
  FirmwareImageStore images{{}, true};
  TDeviceCatalogue catalogue{DeviceContext{&prompt, &images, nullptr}};
  TInsDevicesList builders;
  HeadlessInspectorWindow window;
  InspectorHost host{window};
  TDevices* device = nullptr;
  bool loaded = false;

  explicit NewConfiguration(ModelId id) {
    catalogue.BuildCatalogue();
    builders.BuildList();
    device = catalogue.at(static_cast<int>(id));
    loaded = builders.at(static_cast<int>(id))->LoadParameters(host, *device) >= 0 && host.inspector();
    for (int round = 0; loaded && round < 8 && host.refresh().armed(); ++round) host.runRefresh();
  }
  ~NewConfiguration() { host.closeInspector(); }
  ParameterTree& tree() { return *host.inspector(); }
};

inline QString goldenPath(const QString& name) { return QStringLiteral(QUELLOR_REPORT_GOLDEN_DIR "/") + name; }
inline bool updatingGolden() { return qEnvironmentVariable("QUELLOR_UPDATE_GOLDEN") == QLatin1String("1"); }

// The golden file's text; with QUELLOR_UPDATE_GOLDEN=1 it is first
// rewritten with actual (only when it changes).
inline QString golden(const QString& name, const QString& actual) {
  const QString path = goldenPath(name);
  const QByteArray bytes = actual.toUtf8();
  QFile old(path);
  const QByteArray before = old.open(QIODevice::ReadOnly) ? old.readAll() : QByteArray();
  old.close();
  if (updatingGolden() && before != bytes) {
    QSaveFile file(path);
    if (QDir().mkpath(QStringLiteral(QUELLOR_REPORT_GOLDEN_DIR)) && file.open(QIODevice::WriteOnly) &&
        file.write(bytes) == bytes.size() && file.commit())
      return actual;
  }
  return QString::fromUtf8(before);
}

}  // namespace quellor::test
