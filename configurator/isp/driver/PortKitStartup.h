#pragma once
// Opening the port kit at start-up and closing it at exit, and the rule that
// decides edit-only mode.
#include "PortKit.h"

#include "core/PromptService.h"

namespace quellor::isp {

// Opens the kit. When it cannot be opened: "Невозможно открыть драйвер LPT
// порта" (with the kit's hint of what the user can do), then the question
// whether to go on in edit-only mode. Returns false when the user chooses
// Cancel there (the program then ends).
bool startPortKit(PortKit& kit, suite::PromptService& prompt);

// Closes the kit at exit.
void stopPortKit(PortKit& kit);

// Programming (and the report) are possible: the kit is open and there is a
// parallel port. Otherwise the program is in edit-only mode.
bool programmingAvailable(PortKit& kit);

}  // namespace quellor::isp
