#pragma once
// Whether two paths name one file, so that a command never writes its result
// over one of its own inputs: the same file once symbolic links, "." and ".."
// are resolved (for a file not there yet, its folder resolved and its name),
// or one file under two names (a hard link, a folder mounted twice).
#include <QString>

namespace suite {

bool sameFile(const QString& a, const QString& b);

}  // namespace suite
