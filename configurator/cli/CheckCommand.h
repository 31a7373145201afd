#pragma once
// quellor-cli check [--json]: the connection check on this machine, one line
// per route with what to do about those that do not work. Status: 0 when at
// least one real route (not a simulation) works, 1 when none does, 2 when the
// check itself cannot run or is called wrongly.
#include "ConnectionCheck.h"

#include <QStringList>
#include <QTextStream>

namespace quellor {

// `args`: the arguments after "check".
int runCheckCommand(const QStringList& args, QTextStream& out, QTextStream& err,
                    const suite::connection::UserGroups& user, const suite::connection::CheckPlaces& places = {});
// The same for the user running this process.
int runCheckCommand(const QStringList& args, QTextStream& out, QTextStream& err);

}  // namespace quellor
