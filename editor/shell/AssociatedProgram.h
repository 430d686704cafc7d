// The program that opens files of an extension: the desktop's default application for
// the extension's MIME type, found in the mimeapps.list files and the desktop entries of
// the XDG folders; nothing is run to find it.
#pragma once

#include <string>

namespace zop {

// The executable of the application that opens files with extension (".txt" or "txt"),
// as an absolute path; "" when the type is unknown or no installed application takes it.
std::u16string GetAssociatedProgram(const std::u16string& extension);

} // namespace zop
