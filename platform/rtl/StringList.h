// The class library's string list: strings with an object each, kept in order or sorted. A sorted list
// finds by binary search and checks duplicates (ignore, accept, error); an unsorted one never does.
// Strings compare without regard to case unless the list is made case-sensitive. The list also reads
// and writes "name=value" lines, line text and delimited text (comma text) with its quoting.
#pragma once

#include <QString>
#include <QStringList>

#include <memory>
#include <vector>

namespace rtl {

// The root of everything a list may hold as an item's object.
class Object {
  public:
    virtual ~Object() = default;
};

enum Duplicates { dupIgnore, dupAccept, dupError };

class StringList {
  public:
    StringList() = default;
    explicit StringList(const QStringList& strings);
    // Copies strings, object pointers and settings; the objects are shared, not copied.
    StringList(const StringList& other) = default;
    StringList& operator=(const StringList& other) = default;
    virtual ~StringList() = default;

    int count() const { return int(items_.size()); }
    bool isEmpty() const { return items_.empty(); }

    // Index errors raise StringListError "List index out of bounds (N)".
    const QString& at(int index) const;
    void setString(int index, const QString& s);  // not on a sorted list
    Object* object(int index) const;
    void setObject(int index, Object* obj);

    // The index of the new item; in a sorted list the index where it went, or, for a duplicate the list
    // ignores, the index of the item already there. A duplicate the list refuses is a StringListError.
    int add(const QString& s) { return addObject(s, nullptr); }
    int addObject(const QString& s, Object* obj);
    void addStrings(const StringList& other);
    void addStrings(const QStringList& strings);
    // Not on a sorted list; index 0 to count.
    void insert(int index, const QString& s) { insertObject(index, s, nullptr); }
    void insertObject(int index, const QString& s, Object* obj);
    virtual void removeAt(int index);
    virtual void clear();
    void exchange(int i, int j);
    void move(int from, int to);  // not on a sorted list

    int indexOf(const QString& s) const;
    int indexOfName(const QString& name) const;
    int indexOfObject(const Object* obj) const;
    // Binary search of a sorted list: true when found; index is where s is or would go.
    bool find(const QString& s, int& index) const;
    void sort();

    bool sorted() const { return sorted_; }
    void setSorted(bool sorted);
    Duplicates duplicates() const { return duplicates_; }
    void setDuplicates(Duplicates d) { duplicates_ = d; }
    bool caseSensitive() const { return caseSensitive_; }
    void setCaseSensitive(bool on);

    // "name=value" lines. An item without "=" has an empty name and value.
    QString name(int index) const;
    QString valueFromIndex(int index) const;
    QString value(const QString& name) const;
    // An empty value removes the line. Not on a sorted list.
    void setValue(const QString& name, const QString& value);
    QChar nameValueSeparator() const { return nameValueSeparator_; }
    void setNameValueSeparator(QChar c) { nameValueSeparator_ = c; }

    // Each string followed by CR LF; reading splits at CR, LF or CR LF.
    QString text() const;
    void setText(const QString& text);
    // Items joined by the delimiter; an item holding a character up to the blank, the quote character
    // or the delimiter is quoted, with its quotes doubled.
    QString delimitedText() const;
    void setDelimitedText(const QString& text);
    QChar delimiter() const { return delimiter_; }
    void setDelimiter(QChar c) { delimiter_ = c; }
    QChar quoteChar() const { return quoteChar_; }
    void setQuoteChar(QChar c) { quoteChar_ = c; }
    // Delimited text with "," and '"'.
    QString commaText() const;
    void setCommaText(const QString& text);

    QStringList toStringList() const;

  protected:
    int compareStrings(const QString& a, const QString& b) const;
    // An object leaves the list: its item is deleted, the list cleared, the slot set anew, or an add
    // refused. Lists that own their objects free it here.
    virtual void releaseObject(Object* obj) { (void)obj; }
    [[noreturn]] void sortedListError() const;

  private:
    struct Item {
        QString string;
        Object* object = nullptr;
    };
    void checkIndex(int index) const;
    QString joinDelimited(QChar delimiter, QChar quoteChar) const;
    void splitDelimited(const QString& text, QChar delimiter, QChar quoteChar);
    void sortItems();

    std::vector<Item> items_;
    bool sorted_ = false;
    bool caseSensitive_ = false;
    Duplicates duplicates_ = dupIgnore;
    QChar nameValueSeparator_ = u'=';
    QChar delimiter_ = u',';
    QChar quoteChar_ = u'"';
};

// A string list that owns its objects: it frees an item's object when the item goes, the list is
// cleared or destroyed, or the slot gets another object, and frees an object it was given but did not
// keep (a refused duplicate).
class OwningStringList : public StringList {
  public:
    OwningStringList() = default;
    OwningStringList(const OwningStringList&) = delete;
    OwningStringList& operator=(const OwningStringList&) = delete;
    ~OwningStringList() override { StringList::clear(); }

    using StringList::addObject;
    using StringList::addStrings;
    using StringList::insertObject;
    // Taking another list's objects would make two owners of each.
    void addStrings(const StringList& other) = delete;
    int addObject(const QString& s, std::unique_ptr<Object> obj) { return addObject(s, obj.release()); }
    void insertObject(int index, const QString& s, std::unique_ptr<Object> obj) {
        insertObject(index, s, obj.release());
    }

  protected:
    void releaseObject(Object* obj) override { std::unique_ptr<Object> gone(obj); }
};

}  // namespace rtl
