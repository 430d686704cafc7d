#pragma once

namespace zop {

// The pause at the end of a run: prompts and waits for a key, except under the editor or
// the visualizer (nothing at all) and under a command shell (prompt only).
void WaitForEnter();

} // namespace zop
