// The outside viewer that receives instance reports: a per-user AF_UNIX stream socket
// named after the viewer's handle, which reaches zopGen as hexadecimal text.
//
// One report is one frame: its byte count as 4 bytes little-endian, then the report's
// UTF-16 units little-endian. After the last byte the sending side is shut down and the
// viewer has a while to answer with one byte or by closing, which makes the send
// synchronous without letting a stuck viewer hold the run. Every failure is silent.
#pragma once

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>

namespace zop {

// The leading hexadecimal digits of text, at most eight; none when text does not begin
// with one.
std::optional<std::uint32_t> ParseVisualizerHandle(const std::u16string& text);

// $XDG_RUNTIME_DIR/zop-visualizer-<handle as 8 lower-case hex digits>.sock; "" without
// XDG_RUNTIME_DIR.
std::string VisualizerSocketPath(std::uint32_t handle);

struct VisualizerWaits {
  std::chrono::milliseconds connect{1000};
  // Sending and waiting for the answer together.
  std::chrono::milliseconds answer{5000};
};

// Sends report to the viewer that handleText names. True when every byte went out.
bool SendToVisualizer(const std::u16string& handleText, const std::u16string& report,
                      VisualizerWaits waits = {});

} // namespace zop
