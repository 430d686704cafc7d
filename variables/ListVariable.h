// CVariableZOPCategoryList: a LIST category of a user type, or a list declared in a
// script. Each element is one record that gives a text to every member variable.
//
// A nested list (a LIST inside the record of another LIST) is one variable however many
// outer elements there are: its element store holds the elements of all of them, each
// keyed by its full position from the outermost list down. Every key names this list
// and has the same number of indices. The store's header gives the cost of each step.
//
// Appends go one past the largest index in use at each level, so they never collide
// with a kept element. Elements appended while a parse may still be undone carry the
// number of the attempt that appended it as their tentative mark and are logged; an
// attempt is undone (RemoveTentativeElements) or accepted (AcceptAttempt) at a cost
// proportional to the elements it appended.
//
// The list owns its elements and texts, never the member variables its records name.
#pragma once

#include "variables/ElementRecord.h"
#include "variables/ElementStore.h"
#include "variables/InstanceDumpRecord.h"
#include "variables/LoopStack.h"
#include "variables/PositionPath.h"
#include "variables/Variable.h"

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace zop {

class CPatternSchemaLoop;
enum class ElementWriteMode : std::int32_t;
enum class ListSortMode : std::int32_t;
struct SortRecord;

// Orders element keys of several lists: by list, then by indices lexicographically.
struct ListPositionOrder {
  bool operator()(const PositionPath& a, const PositionPath& b) const;
};

// An element with everything nested below it, at every depth and in every nested list.
// Entries keep their own keys; equal indices of two lists are two entries.
using ElementTree = std::map<PositionPath, ElementRecord, ListPositionOrder>;

// a has more indices than b and begins with all of b's.
bool IsUnderPosition(const PositionPath& a, const PositionPath& b);
// p without its last index; no list, no mark.
PositionPath ParentPosition(const PositionPath& p);

// The list that variable is; null for null and for any other kind.
CVariableZOPCategoryList* AsCategoryList(CVariable* variable);

// Removes every entry of tree from the list that its key names.
void RemoveElements(const ElementTree& tree);

class CVariableZOPCategoryList final : public CVariable {
public:
  // Attempt mark of tentative appends while no attempt is open.
  static constexpr std::int32_t kBaseAttempt = 1;

  CVariableZOPCategoryList();
  explicit CVariableZOPCategoryList(std::u16string name);
  // Type side: the category's group number.
  explicit CVariableZOPCategoryList(std::int32_t group);
  ~CVariableZOPCategoryList() override;

  // Copies the value text (unless other is this list), then the elements of a list
  // (AssignList). Another kind gives only its value text.
  bool AssignFrom(CVariable& other, LoopStack* loops) override;
  // AssignList from a list; nothing for another kind.
  bool AssignContentFrom(CVariable& other, LoopStack* loops) override;
  void ShareValueOf(CVariable& other) override;
  void CreateValue() override;
  void DeleteValue() override;
  // Empties the elements and the member set; the pending member set stays.
  void ReleaseValue() override;
  void ClearValue() override;
  void SetValue(const std::u16string& text) override;
  const std::u16string& GetValue() const override;

  // The enclosing list is the variable's parent: null for a top-level list.
  CVariableZOPCategoryList* GetEnclosingList() const { return GetParent(); }
  void SetEnclosingList(CVariableZOPCategoryList* list) { SetParent(list); }

  ElementRecord& GetMembers() { return members_; }
  const ElementRecord& GetMembers() const { return members_; }
  ElementRecord& GetPendingMembers() { return pendingMembers_; }
  const ElementRecord& GetPendingMembers() const { return pendingMembers_; }
  const ElementStore& GetElements() const { return elements_; }

  std::int32_t GetParsedElementCount() const { return parsedElementCount_; }
  void SetParsedElementCount(std::int32_t count) { parsedElementCount_ = count; }
  void CountParsedElement() { ++parsedElementCount_; }

  bool IsChanged() const { return changed_; }
  // Sets the changed flag; true goes up through every enclosing list, false stays here.
  void SetChangedRecursive(bool value);

  // Makes the member set the union of both sets with empty texts and empties the
  // pending set; nothing when the pending set is empty.
  void MergePendingMembers();

  // Position of an element appended now: per level, from the outermost list down, one
  // past the largest index in use there. list = this; the mark stays as it was in out.
  void GetPositionPath(PositionPath& out);
  // out becomes a copy of the elements.
  void CopyElementsTo(ElementMap& out) const;

  // Walking. True means "no such element"; the outputs are set only on false. A step
  // from the element found last, or from the one after it, is O(1) (see
  // ElementStore::Locate), any other O(log n). An ElementRecord becomes a copy of the
  // element's record, a PinnedRecord reads it in place.
  bool GetFirstElement(PositionPath& position, ElementRecord& record) const;
  bool GetFirstElement(PositionPath& position, PinnedRecord& record) const;
  // The first element after position.
  bool GetNextElement(PositionPath& position, ElementRecord& record) const;
  bool GetNextElement(PositionPath& position, PinnedRecord& record) const;
  bool GetNextElement(PositionPath& position) const;
  // The first child is a search, O(log n).
  bool GetFirstChildElement(const PositionPath& parent, PositionPath& position, ElementRecord& record) const;
  bool GetFirstChildElement(const PositionPath& parent, PositionPath& position, PinnedRecord& record) const;
  // The element after position, while it lies under parent.
  bool GetNextChildElement(const PositionPath& parent, PositionPath& position, ElementRecord& record) const;
  bool GetNextChildElement(const PositionPath& parent, PositionPath& position, PinnedRecord& record) const;
  // Whether an element follows position (under parent, unless null).
  bool HasElementAfter(const PositionPath& position, const PositionPath* parent) const {
    return NextIndex(position, parent) != ElementStore::npos;
  }
  // The elements under parent; always none for a top-level list.
  void CollectChildElements(const PositionPath& parent, ElementMap& out) const;
  // One past the last index under parent; 0 when there is none.
  std::int32_t NextChildIndex(const PositionPath& parent) const;
  // parent's indices and a new last one (one past the largest in use for a top-level
  // list, NextChildIndex for a nested one); list = this, mark taken from parent.
  PositionPath MakeAppendPosition(const PositionPath& parent);

  // Stores record at position; an existing element keeps its key. Rewriting the element
  // located last (a loop's own) is O(1) plus the texts; a new element costs O(1) at the
  // end, else O(log n) and the move of the store's row gap (see ElementStore).
  void SetElement(PositionPath position, ElementRecord record);
  void PutElement(const PositionPath& position, const ElementRecord& record);
  // A loop's write-back: nothing when record reads the element at position in place
  // (it holds the record already), else PutElement; record then reads the element.
  void PutElement(const PositionPath& position, PinnedRecord& record);

  // The member set with every text empty.
  void MakeEmptyRecord(ElementRecord& record) const;
  CVariable* FindMemberByName(const std::u16string& name) const;
  // By name for declared kind 0 and ZOP:TYPE; for any other declared kind the first
  // member stands for every name. Null when the member set is empty.
  CVariable* LookUpMember(const std::u16string& name) const;
  // Both find the member's entry in record by entry index. False when there is none.
  bool GetMemberText(const std::u16string& name, const ElementRecord& record, std::u16string& text) const;
  bool GetMemberText(const std::u16string& name, const PinnedRecord& record, std::u16string& text) const;
  bool SetMemberText(ElementRecord& record, const std::u16string& name, const std::u16string& text) const;
  // Same size and every pair of members compatible, nested lists compared in turn.
  bool HasCompatibleMembers(const CVariableZOPCategoryList& other) const;

  // Loop positions. Searches run from the innermost loop outwards and skip null entries.
  CPatternSchemaLoop* FindLoopPositionByList(const LoopStack& loops, std::int32_t& index) const;
  void GetLoopPositions(CPatternSchemaLoop*& own, CPatternSchemaLoop*& enclosing, const LoopStack& loops) const;
  // Gives record to every loop that stands on position in this list, and to the
  // element (not for a second list while the changed flag is set).
  void StoreRecordAtPosition(const PositionPath& position, const LoopStack& loops, const ElementRecord& record);
  // Sets member's text in the record of every loop that stands on position, and in the
  // element as above; false at the first loop whose record lacks the member.
  bool SetMemberTextAtPosition(const PositionPath& position, const CVariable& member, const LoopStack& loops,
                               const std::u16string& text);
  // The loop that stands on the enclosing list's current element, and that element's
  // position in parent; null (reported by the owner) when no loop walks it.
  CPatternSchemaLoop* GetParentLoopElement(const LoopStack& loops, PositionPath* parent) const;

  // Filling. Empties every member's parsed text, and its value unless it is a literal
  // or a list; nested lists at every depth.
  void ResetMemberTexts();
  // Appends one element from the members' parsed texts ("$?$" for a list member), or
  // text for every member when given. A tentative element carries the current attempt.
  void AppendElementFromMembers(bool tentative, const std::optional<std::u16string>& text = std::nullopt);
  // Makes the element at position permanent with everything nested below it.
  void CommitElement(const PositionPath& position);
  // Opens a parse attempt; tentative appends carry its number until it ends.
  std::int32_t OpenAttempt();
  // The innermost attempt succeeded: its elements pass to the enclosing attempt, or
  // become permanent when none is open.
  void AcceptAttempt();
  // Undoes the innermost attempt (all logged tentative appends when none is open): its
  // elements that are still tentative go with their trees. The parsed count becomes 0.
  void RemoveTentativeElements();
  // Number of open attempts.
  std::size_t OpenAttemptCount() const { return attempts_.size(); }
  // Empties this list, then copies source's elements, each with the members of this
  // list that bear the source member's name. Always true.
  bool AssignFromTypedArray(const CVariableZOPCategoryList& source, bool strip);

  // Copying (ListCopy.cpp). The loops that walk source and target decide what goes
  // where: inside a loop over the source only its current element is copied; a walked
  // target takes the copy at its loop's position, any other is appended to. False,
  // reported through the owner when there is one, when the member sets do not fit; the
  // list itself on both sides changes nothing. loops may be null.
  bool AssignList(CVariableZOPCategoryList& source, LoopStack* loops);
  // Every element the source gives (see CollectSourceElements). A top-level target is
  // emptied first, a nested one under its enclosing loop's element; a nested target no
  // loop reaches gets its elements under new elements appended to the lists above it.
  bool AssignAllElements(CPatternSchemaLoop* own, CPatternSchemaLoop* parent, CVariableZOPCategoryList& source,
                         CPatternSchemaLoop* sourceParent, LoopStack* loops);
  // The current element of the source's own loop.
  bool AssignCurrentElement(CPatternSchemaLoop* own, CPatternSchemaLoop* parent, CVariableZOPCategoryList& source,
                            CPatternSchemaLoop* sourceOwn, CPatternSchemaLoop* sourceParent, LoopStack* loops);
  // The elements a copy from this list takes: the own loop's current element as the
  // loop holds it; else the children of the enclosing loop's element; else, top-level,
  // every element; else none.
  void CollectSourceElements(CPatternSchemaLoop* own, CPatternSchemaLoop* parent, ElementMap& out) const;
  // Stores a record per source element, its texts paired with the members in member
  // order. A nested-list member is copied with its elements when both paired members
  // are lists, else only its text. Each element goes to the own loop's position, else
  // to the append position (under the enclosing loop's element, when one walks it).
  void CopyElements(CPatternSchemaLoop* own, CPatternSchemaLoop* parent, ElementWriteMode mode, LoopStack* loops,
                    const ElementMap& source);
  // Instances (ListCopy.cpp). The instance's top-level variables pair with the members
  // in member order; kinds that do not pair up are reported (through the instance's
  // owner) and change nothing. An instance without variables changes nothing.
  // The instance's values become one element, stored as CopyElements stores it (mode 2).
  bool AssignFromInstance(CVariable& instance, LoopStack* loops);
  // out: the instance's values as one record at the append position.
  bool BuildRecordFromInstance(CVariable& instance, ElementMap& out);
  // The instance's variables take the texts of this list's current element (that of its
  // own loop; without one the kinds never pair up). A nested-list variable takes the
  // elements of its paired list member in place of its own.
  bool AssignElementToInstance(CVariable& instance, LoopStack* loops);
  // The variables of target's instance that are target or its members take, in order,
  // the texts of the current element's entries of sourceMember or its members. Nothing
  // without a loop over this list. Always true.
  bool AssignElementRecord(const CVariable& sourceMember, const CVariable& target, LoopStack* loops);

  // Enters every member of source's member set with the text "@"; members already here
  // keep theirs.
  void CopyMembers(const CVariableZOPCategoryList& source);
  // Whether the first member is of kind or bears kindName: STRING for the text kinds
  // (STREAM, STRING, DISTANCE, STREAM category), INTEGER for INTEGER.
  bool HasElementKind(const std::u16string& kindName, VariableKind kind) const;

  // Empties tree and fills it with the element at position and its descendants.
  void GetElementTree(const PositionPath& position, ElementTree* tree) const;
  // Removes the element trees of the scope: the whole list when it is top-level, else
  // the elements under parent. O(removed elements, and a search per nested list of each
  // removed element). Always true.
  bool EmptyList(const PositionPath& parent);
  // Reordering the scope (the whole list when it is top-level, else the elements under
  // parent); every element moves with everything nested below it, and the levels below
  // a moved element are renumbered from 0, their gaps kept. Loops keep the positions
  // and records they hold. O(n log n) for a scope of n elements.
  // Exchanges the contents of the first and last position, the second and the last but
  // one, and so on; the positions keep their indices. Always true.
  bool Reverse(const PositionPath& parent);
  // Sorts stably by keyMember's text in mode and numbers the elements from 0. An
  // element without an entry for keyMember sorts with the empty text.
  void Sort(const PositionPath& parent, const CVariable* keyMember, ListSortMode mode);
  // Keeps the first element of every group of equal keys (a float that is not a number
  // equals nothing) in its present order and numbers the kept ones from 0; the others
  // go with their trees.
  void Unify(const PositionPath& parent, const CVariable* keyMember, ListSortMode mode);

  // Instance report: after listRecord, the record the caller wrote for this list, the
  // records of every element and of its members in element order; a nested-list member
  // is followed at once by its elements under this element, one level deeper.
  void WriteDump(std::u16string& report, const InstanceDumpRecord& listRecord) const;

  friend void RemoveElements(const ElementTree& tree);

private:
  struct Attempt {
    std::int32_t mark;
    std::size_t logStart;
  };

  // The only writers of the element store besides mark and record updates: they keep
  // the append log in step. StoreElement returns the element's index (npos for an
  // empty key).
  std::size_t StoreElement(const PositionPath& key, const ElementRecord& record, bool overwrite);
  std::size_t StoreElement(const PositionPath& key, std::span<const MemberText> members, bool overwrite);
  void EraseElement(std::size_t at);
  void ClearElements();
  // Finds key's place and lets write store there: write(index, exists) returns the
  // index it stored at.
  template <class Write> std::size_t StoreAt(const PositionPath& key, bool overwrite, Write&& write);

  // Where an element of the scope (by its rank in it) goes: its new own index.
  struct Move {
    std::size_t from;
    std::int32_t index;
  };
  std::pair<std::size_t, std::size_t> ScopeRange(const PositionPath& parent) const;
  std::vector<SortRecord> BuildSortRecords(std::size_t first, std::size_t last, const CVariable* keyMember,
                                           ListSortMode mode) const;
  // Replaces the scope first to last by the moved trees, in the order of moves, which
  // must give rising indices; the element of rank staying keeps its place untouched.
  void MoveTrees(std::size_t first, std::size_t last, const std::vector<Move>& moves,
                 std::size_t staying = ElementStore::npos);
  // MoveTrees for a whole scope of a list of one level whose elements hold no nested
  // list and no tentative mark: the rows are reordered and renumbered, the records stay.
  // False, and nothing done, for any other.
  bool ReorderRows(std::size_t first, std::size_t last, const std::vector<Move>& moves);
  // Stores tree with its top element at index under parent.
  static void InsertTree(const ElementTree& tree, const PositionPath& parent, std::int32_t index);

  // CopyElements, with the destination of the enclosing element when the copy writes
  // into a nested member list.
  void CopyElementsUnder(CPatternSchemaLoop* own, CPatternSchemaLoop* parent, ElementWriteMode mode,
                         const LoopStack& loops, const ElementMap& source, const PositionPath* under);
  // Every element of source, a top-level list without nested lists, appended in order:
  // read and stored one by one, without collecting them first.
  void AppendFlatElements(const CVariableZOPCategoryList& source, const LoopStack& loops);
  bool HasNestedListMember() const;
  // Where CopyElements stores the next element.
  PositionPath CopyDestination(CPatternSchemaLoop* own, CPatternSchemaLoop* parent, const PositionPath* under);

  // One past the largest last index in use.
  std::int32_t NextOwnIndex() const;
  // Index of the element after position's: O(1) after the element located last, else
  // a search.
  std::size_t After(const PositionPath& position) const;
  // The first element (under parent, unless null), and the one after position (still
  // under parent); npos when there is none.
  std::size_t FirstIndex(const PositionPath* parent) const;
  std::size_t NextIndex(const PositionPath& position, const PositionPath* parent) const;
  // Appends the keys of the tentative elements of first to last and of everything
  // nested below them.
  void CollectTentativeKeys(std::size_t first, std::size_t last, std::vector<PositionPath>& out) const;
  // Erases the elements of first to last with everything nested below them, which lies
  // in other lists (of more indices). No record is copied.
  void EraseTrees(std::size_t first, std::size_t last);
  // First element under parent (parent padded to the keys' depth), and the first one
  // after them; size() when there is none.
  std::size_t FirstUnder(IndexSpan parent) const;
  std::size_t EndUnder(IndexSpan parent) const;
  std::int32_t CurrentAttemptMark() const { return attempts_.empty() ? kBaseAttempt : attempts_.back().mark; }
  std::size_t CurrentLogStart() const { return attempts_.empty() ? 0 : attempts_.back().logStart; }
  bool IsLiveTentative(const PositionIndices& indices) const;
  // Drops log entries at the end of the current attempt that no longer name a
  // tentative element.
  void TrimAppendLog();
  // The element records of WriteDump at level, of the elements under parent (all when
  // null), each with its member records.
  void WriteElementDumps(std::u16string& report, std::int32_t level, const PositionPath* parent) const;
  // Clears the mark of the tentative entries of tree; the lists it touched.
  static std::vector<CVariableZOPCategoryList*> ClearMarks(const ElementTree& tree);

  ElementStore elements_{this};
  ElementRecord members_;
  ElementRecord pendingMembers_;
  std::int32_t parsedElementCount_ = 0;
  std::u16string value_;
  bool changed_ = false;
  // Indices of tentative appends, oldest first; attempts_ cut it into segments.
  std::vector<PositionIndices> appendLog_;
  std::vector<Attempt> attempts_;
  // The member texts of an append, kept for their room.
  std::vector<MemberText> appendTexts_;
  std::int32_t attemptSerial_ = kBaseAttempt;
};

} // namespace zop
