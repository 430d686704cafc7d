// Whether a project wanted here is open in another zopEdit already: each other instance
// on the bus is asked for its project, and the first that holds the same file is brought
// to the front instead of opening the file a second time.
#pragma once

#include <string>

namespace zop {

class CInstanceBus;

// How long one instance may take to answer.
inline constexpr int kHandOverAnswerMs = 500;

// The path that identifies the file: the canonical path (links resolved) when the file
// exists, else the clean absolute path; "" for an empty path.
std::u16string ProjectFileIdentity(const std::u16string& path);

// Same file: equal identities, case counting.
bool IsSameProjectFile(const std::u16string& first, const std::u16string& second);

// Asks the other instances of the bus's folder in socket-name order, each for at most
// kHandOverAnswerMs; the first with the same file open gets "RAISE". True when one got it.
bool HandOverToRunningInstance(const CInstanceBus& bus, const std::u16string& path);

} // namespace zop
