// zopClip's path helpers. Paths keep the separators they were given ('\' or '/'); a path
// is turned into the '/' form only right before a file call (FileCallPath).
#pragma once

#include <string>

namespace zop::clip {

// The last path element: "Macros/Upper/Upper.zop" gives "Upper.zop".
std::u16string GetFileNameOfPath(const std::u16string& path);
// The last element's extension with its dot, "" when it has none.
std::u16string GetExtensionOfPath(const std::u16string& path);
// The last element without its extension.
std::u16string GetBaseNameOfPath(const std::u16string& path);
// The folder in '\' form, separators collapsed, the last element removed.
std::u16string GetFolderOfPath(const std::u16string& path);
// The path with its extension (or none) replaced by ".ico"; unchanged when the result
// would not fit in 260 units with its end.
std::u16string ChangeExtensionToIco(const std::u16string& path);
// Every '\' turned into '/'.
std::u16string FileCallPath(const std::u16string& path);

} // namespace zop::clip
