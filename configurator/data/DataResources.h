#pragma once

namespace quellor {
// Registers the pictures, the manual and the change history as resources
// (":/pictures", ":/help", ":/about"); call once before a window is shown.
void initDataResources();
}  // namespace quellor
