#pragma once
// One edit of a named row of an opened configuration, as the window makes
// it: through the inspector (so the model's rules and refusals hold), with
// the dependent rows settled afterwards as the window settles them before
// the next edit. quellor-cli's NAME=VALUE edits and the programming series
// both make their edits here.
#include "core/Result.h"

#include <QString>

#include <memory>

namespace quellor {

class EditRecord;
class OpenedConfiguration;

// What the edit changed (null when it changed nothing), or why it was not
// taken: the row's refusal ("NAME: ..."), a row that cannot be edited now, no
// such row.
suite::Result<std::shared_ptr<EditRecord>> applyRowEdit(OpenedConfiguration& config, const QString& name,
                                                        const QString& value);

}  // namespace quellor
