// What the editor group's file-name line knows of a document and of the project tree.
#pragma once

#include <string>

namespace zop {

class DisplayedDocument {
public:
  virtual ~DisplayedDocument() = default;
  virtual std::u16string Title() const = 0;
  virtual std::u16string Path() const = 0;
  // A folder view's document.
  virtual bool IsFolder() const = 0;
};

// The project tree, whose item marks a shown folder clears.
class ItemMarkClearer {
public:
  virtual ~ItemMarkClearer() = default;
  // Clears the marks of all items.
  virtual void ClearItemMarks() = 0;
};

} // namespace zop
