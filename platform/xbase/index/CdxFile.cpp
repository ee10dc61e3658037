/*
 * Keeps several index trees, called tags, in one paged file. The directory is itself a tag at
 * offset 0 whose entries lead from tag names to header offsets. Decoded pages of all trees share
 * the cache nodes_; a change marks offsets in dirty_, freed_ and dirtyHeaders_, and writeChanges
 * puts them into the file together. beginChanges has to establish the free list and the end of the
 * file before pages are allocated or freed. dropCaches makes the next use read everything again
 * while the tag objects live on.
 */
#include "platform/xbase/index/CdxFile.h"
#include "platform/xbase/index/Bytes.h"

#include <algorithm>
#include <cstring>

namespace xbase {

using namespace bytes;

namespace {

constexpr uint64_t kCdxLockOffset = 0x7FFFFFFEu;
constexpr uint32_t kFileHeaderSize = 1024;
constexpr size_t kNodeCacheLimit = 60000;
// Pages gathered by queueBuiltPage before they go out in one write.
constexpr size_t kBuiltBatch = 256;

// Drops zero bytes as well as blanks, because names are taken from keys of fixed length that may
// be padded with either.
std::string trimRight(std::string_view s) {
    size_t n = s.size();
    while (n > 0 && (s[n - 1] == ' ' || s[n - 1] == '\0'))
        --n;
    return std::string(s.substr(0, n));
}

std::string upperAscii(std::string_view s) {
    std::string out(s);
    for (char& ch : out)
        if (ch >= 'a' && ch <= 'z')
            ch = static_cast<char>(ch - 'a' + 'A');
    return out;
}

// Reads a terminated text from the 512-byte pool of a header. The length is bounded by the pool's
// end, so a missing terminator cannot lead past it; a start outside the pool gives an empty text.
std::string poolString(const unsigned char* pool, size_t start) {
    if (start >= 512)
        return {};
    const char* p = reinterpret_cast<const char*>(pool + start);
    return std::string(p, strnlen(p, 512 - start));
}

}  // namespace

// ---- tag header ----

CdxTag::CdxTag(CdxFile& file, uint32_t headerOffset) : file_(file), header_(headerOffset) {}

const std::string& CdxTag::fileName() const {
    return file_.fileName();
}

IndexFile& CdxTag::indexFile() {
    return file_;
}

// The header does not record the key type, so it is set from outside. The type decides the fill
// byte with which node expands leaves, hence the emptied cache. Inside a scope the cache is left
// alone: clearing it would drop changed nodes that writeChanges still has to encode.
void CdxTag::setKeyType(KeyType type) {
    if (format_.type == type)
        return;
    format_.type = type;
    // Cached leaves were expanded with the other fill byte.
    if (!file_.inScope())
        file_.forgetNodes();
}

// Reads root, key length, options and expressions, but leaves format_.type as it was, since
// nothing in the header sets it.
void CdxTag::loadHeader() {
    unsigned char h[1024];
    file_.readExact(header_, h, sizeof h, def_.name);
    const uint32_t root = get32(h);
    const int keyLength = get16(h + 12);
    if (keyLength < 1 || keyLength > kCdxMaxKeyLength)
        file_.damaged(def_.name, "неверная длина ключа " + std::to_string(keyLength));
    // The first 1024 bytes hold the directory's header, so no root can lie there.
    if (root < kFileHeaderSize || root % kCdxPageSize != 0)
        file_.damaged(def_.name, "неверная ссылка на корень " + std::to_string(root));
    const unsigned options = h[14];
    const unsigned signature = h[15];
    caseInsensitive_ = h[499] == 1 && (signature == 0x01 || signature == 0x21);
    def_.unique = options & 0x01;
    def_.descending = get16(h + 502) != 0;
    size_t forStart = get16(h + 504);
    const size_t forLength = get16(h + 506);
    const size_t keyStart = get16(h + 508);
    const size_t keyPool = get16(h + 510);
    // With both starts 0 the key text begins the pool and the filter follows it, so the key's
    // stored length, terminator included, is where the filter starts: for the key "NAME" that is
    // 5.
    if (forStart == 0 && keyStart == 0)
        forStart = keyPool;
    const unsigned char* pool = h + 512;
    def_.keyExpression = poolString(pool, keyStart);
    // A length of 1 is just the terminator, which is what writeHeader stores when there is no
    // filter.
    def_.forExpression = (options & 0x08) || forLength > 1 ? poolString(pool, forStart) : std::string();
    root_ = root;
    format_.length = keyLength;
    headerLoaded_ = true;
    rootDirty_ = false;
}

void CdxTag::ensureHeader() {
    if (!headerLoaded_)
        loadHeader();
}

// Fills all 1024 bytes of h. The initial zeroing also supplies the terminators of both texts, so
// their lengths together may not exceed 512 - 2 = 510; addTag checks this.
void CdxTag::writeHeader(unsigned char* h) const {
    std::memset(h, 0, 1024);
    put32(h, root_);
    put16(h + 12, static_cast<uint32_t>(format_.length));
    const bool directory = header_ == 0;
    unsigned options = directory ? 0xE0 : 0x60;
    if (def_.unique)
        options |= 0x01;
    if (!def_.forExpression.empty())
        options |= 0x08;
    h[14] = static_cast<unsigned char>(options);
    h[15] = 0x01;
    put16(h + 16, 1024);
    put16(h + 18, kCdxPageSize);
    put16(h + 502, def_.descending ? 1 : 0);
    const size_t keyLen = def_.keyExpression.size();
    const size_t forLen = def_.forExpression.size();
    put16(h + 504, static_cast<uint32_t>(keyLen + 1));
    put16(h + 506, static_cast<uint32_t>(forLen + 1));
    put16(h + 508, 0);
    put16(h + 510, static_cast<uint32_t>(keyLen + 1));
    std::memcpy(h + 512, def_.keyExpression.data(), keyLen);
    std::memcpy(h + 512 + keyLen + 1, def_.forExpression.data(), forLen);
}

uint32_t CdxTag::root() {
    ensureHeader();
    return root_;
}

// Only notes the new root; writeChanges later writes these four bytes at the start of the tag's
// header. The tag is queued by address and has to stay alive until then.
void CdxTag::setRoot(uint32_t page) {
    root_ = page;
    rootDirty_ = true;
    file_.dirtyHeaders_.insert(this);
}

// ---- file ----

CdxFile::CdxFile(const std::string& path, IndexOpenMode mode, bool create)
    : IndexFile(path, mode, kCdxLockOffset, create) {
    directory_ = std::make_unique<CdxTag>(*this, 0);
}

CdxFile::~CdxFile() = default;

std::unique_ptr<CdxFile> CdxFile::open(const std::string& path, IndexOpenMode mode) {
    std::unique_ptr<CdxFile> file(new CdxFile(path, mode, false));
    ReadScope scope(*file);
    file->readFileHeader();
    file->ensureTags();
    return file;
}

std::unique_ptr<CdxFile> CdxFile::create(const std::string& path, IndexOpenMode mode) {
    std::unique_ptr<CdxFile> file(new CdxFile(path, mode, true));
    // The empty file has to be written before the scope opens and the tags are read from it.
    file->initialiseNew();
    ReadScope scope(*file);
    file->ensureTags();
    return file;
}

// Writes the directory's header and one empty leaf as its root in a single call. The zeroed header
// bytes already mean an empty free list and a change counter of 0.
void CdxFile::initialiseNew() {
    CdxTag& dir = *directory_;
    dir.format_ = KeyFormat{KeyType::Character, 10, 0};
    dir.root_ = kFileHeaderSize;
    unsigned char buf[kFileHeaderSize + kCdxPageSize];
    dir.writeHeader(buf);
    CdxNode root;
    root.attributes = CdxNode::kRoot | CdxNode::kLeaf;
    root.keyLength = 10;
    encodeCdxNode(root, buf + kFileHeaderSize);
    writeAll(0, buf, sizeof buf);
    // The next use reads the header back from the file, so a new file and an opened one take the
    // same path.
    dir.headerLoaded_ = false;
}

void CdxFile::readFileHeader() {
    unsigned char h[24];
    if (readSome(0, h, sizeof h) < sizeof h || fileSize() < kFileHeaderSize + kCdxPageSize)
        damaged({}, "файл короче заголовка");
    if (h[15] == 0x21 || (std::memcmp(h + 20, "RCHB", 4) == 0 && get16(h + 18) != kCdxPageSize))
        fail(IndexError::Kind::Usage, {}, "размер страниц индекса не поддерживается");
    // The directory's keys are tag names of 10 bytes, the same limit addTag sets for a name.
    if (get16(h + 12) != 10)
        damaged({}, "неверный заголовок списка тегов");
    freeHead_ = get32(h + 4);
    // Both 0 and kCdxNone can end the free list; one form in memory keeps the later tests simple.
    if (freeHead_ == kCdxNone)
        freeHead_ = 0;
    // The counter is big-endian, unlike the other numbers in the header; writeChanges must store
    // it the same way.
    counter_ = get32be(h + 8);
}

// These eight bytes are the free-list head and the counter, the very bytes writeChanges rewrites
// after a shared change, so a different token means the cached pages may be stale.
std::string CdxFile::readChangeToken() {
    char token[8] = {};
    readToken(4, token, sizeof token);
    return std::string(token, sizeof token);
}

void CdxFile::forgetNodes() {
    nodes_.clear();
}

// Tag objects are kept and only marked unread, so references held by callers survive; loadTags
// matches them to the directory again.
void CdxFile::dropCaches() {
    forgetNodes();
    layoutKnown_ = false;
    directory_->headerLoaded_ = false;
    for (auto& t : tags_)
        t->headerLoaded_ = false;
    tagsLoaded_ = false;
}

void CdxFile::scopeStarted() {
    // The size is checked only here and not in node, which would otherwise destroy nodes a caller
    // is still working with.
    if (nodes_.size() > kNodeCacheLimit)
        forgetNodes();
}

void CdxFile::beginChanges() {
    // An exclusive user knows the free list and the end of the file from its own last write.
    if (layoutKnown_ && !sharedUse())
        return;
    readFileHeader();
    // Rounded up to a whole page, so a file of 1537 bytes gives 2048 and new pages stay aligned.
    endOfFile_ = (fileSize() + kCdxPageSize - 1) / kCdxPageSize * kCdxPageSize;
    layoutKnown_ = true;
}

// Clears the lists of pending work only. The nodes, freeHead_ and endOfFile_ stay as they are,
// which is right after writeChanges, when they match the file.
void CdxFile::discardChanges() {
    dirty_.clear();
    freed_.clear();
    dirtyHeaders_.clear();
    builtRun_.clear();
    headerDirty_ = false;
}

void CdxFile::writeChanges() {
    // Worked out before anything is flushed, because flushBuiltPages empties builtRun_.
    const bool changed =
        headerDirty_ || !dirty_.empty() || !freed_.empty() || !dirtyHeaders_.empty() || !builtRun_.empty();
    // Every page is encoded before the first one is written: one that does not fit leaves the file as it was.
    std::map<uint32_t, std::string> pages;
    unsigned char page[kCdxPageSize];
    for (uint32_t off : dirty_) {
        const CdxNode* n = nodes_.find(off);
        if (!n)
            continue;
        try {
            encodeCdxNode(*n, page);
        } catch (const CdxPageError& e) {
            fail(IndexError::Kind::Usage, {},
                 "страница " + std::to_string(off) + ": " + e.detail + ", изменение не записано");
        }
        pages[off].assign(reinterpret_cast<const char*>(page), sizeof page);
    }
    for (const auto& [off, next] : freed_) {
        // A free page holds the offset of the next free one in its first four bytes and zeros
        // after that.
        std::memset(page, 0, sizeof page);
        put32(page, next);
        pages[off].assign(reinterpret_cast<const char*>(page), sizeof page);
    }
    // Built pages go first so that a page built and then freed ends up with its free-list content.
    // This call may also set headerDirty_, which is tested further down.
    flushBuiltPages();
    writePages(pages);
    for (CdxTag* tag : dirtyHeaders_) {
        unsigned char root[4];
        put32(root, tag->root_);
        writeAll(tag->header_, root, sizeof root);
        tag->rootDirty_ = false;
    }
    // Other users learn of a change from the counter; alone, only a moved free list needs writing.
    if (sharedUse() ? changed : headerDirty_) {
        if (sharedUse())
            ++counter_;
        // Laid out as in the file from offset 4: the free-list head little-endian, the counter
        // big-endian.
        unsigned char h[8];
        put32(h, freeHead_);
        put32be(h + 4, counter_);
        writeAll(4, h, sizeof h);
    }
    discardChanges();
}

void CdxFile::checkPageOffset(uint32_t page, const CdxTag& tag) const {
    if (page < kFileHeaderSize || page % kCdxPageSize != 0)
        damaged(tag.def_.name, "неверная ссылка на страницу " + std::to_string(page));
}

// The cache is keyed by offset alone, while key length and fill byte come from the tag and matter
// only when the page is first decoded. A page must therefore be asked for with the tag it belongs
// to.
const CdxNode& CdxFile::node(uint32_t page, const CdxTag& tag) {
    if (const CdxNode* held = nodes_.find(page))
        return *held;
    checkPageOffset(page, tag);
    unsigned char buf[kCdxPageSize];
    readExact(page, buf, sizeof buf, tag.def_.name);
    try {
        return nodes_.put(page, decodeCdxNode(buf, tag.format_.length, tag.fill()));
    } catch (const CdxPageError& e) {
        damaged(tag.def_.name, "страница " + std::to_string(page) + ": " + e.detail);
    }
}

// Loads the page first, so the lookup at the end finds it. Only the offset is marked; the node is
// encoded in writeChanges, so the caller may go on changing it until then.
CdxNode& CdxFile::changeNode(uint32_t page, const CdxTag& tag) {
    node(page, tag);
    dirty_.insert(page);
    return *nodes_.find(page);
}

// Takes the head of the free list or, when that is empty, extends the file in memory. With the
// list 2048, 3072 it returns 2048 and makes 3072 the head.
uint32_t CdxFile::allocatePage(const CdxTag& tag) {
    if (freeHead_ == 0 || freeHead_ == kCdxNone) {
        const auto page = static_cast<uint32_t>(endOfFile_);
        endOfFile_ += kCdxPageSize;
        return page;
    }
    const uint32_t page = freeHead_;
    uint32_t next = 0;
    // A page freed since the last write has its link only in freed_; the file still holds its old
    // content. The entry must go, or writeChanges would put a free-list page over the new node.
    if (auto it = freed_.find(page); it != freed_.end()) {
        next = it->second;
        freed_.erase(it);
    } else {
        checkPageOffset(page, tag);
        unsigned char buf[4];
        readExact(page, buf, sizeof buf, tag.def_.name);
        next = get32(buf);
    }
    if (next == kCdxNone)
        next = 0;
    // The link is checked before it becomes the head, since a later call would hand it out as a
    // page to overwrite.
    if (next != 0 && (next < kFileHeaderSize || next % kCdxPageSize != 0 || next >= endOfFile_))
        damaged({}, "неверный список свободных страниц");
    freeHead_ = next;
    headerDirty_ = true;
    return page;
}

// Links the node to nothing: the caller has to store the returned offset in a parent or as a root.
uint32_t CdxFile::addNode(CdxNode&& n, const CdxTag& tag) {
    const uint32_t page = allocatePage(tag);
    nodes_.put(page, std::move(n));
    dirty_.insert(page);
    return page;
}

// Puts the page in front of the free list: freeing 2048 and then 3072 gives 3072, 2048, then the
// former head. A page may be freed only once, as a second time right after would make it point to
// itself.
void CdxFile::freePage(uint32_t page) {
    nodes_.erase(page);
    dirty_.erase(page);
    // A built page still waiting to be written is written all the same: the free-list page goes over it.
    freed_[page] = freeHead_;
    freeHead_ = page;
    headerDirty_ = true;
}

// Collects finished pages that follow each other, past the node cache. A run starting at 4096 with
// three pages takes only 5632 next; any other offset writes the run out first.
void CdxFile::queueBuiltPage(uint32_t page, const unsigned char* bytes) {
    if (!builtRun_.empty() && page != builtStart_ + builtRun_.size())
        flushBuiltPages();
    if (builtRun_.empty())
        builtStart_ = page;
    builtRun_.append(reinterpret_cast<const char*>(bytes), kCdxPageSize);
    if (builtRun_.size() >= kBuiltBatch * kCdxPageSize)
        flushBuiltPages();
}

void CdxFile::flushBuiltPages() {
    if (builtRun_.empty())
        return;
    writeAll(builtStart_, builtRun_.data(), builtRun_.size());
    // A full batch can go out long before writeChanges, which then finds builtRun_ empty; this
    // flag still tells it that the file changed.
    headerDirty_ = true;
    builtRun_.clear();
}

// Matches the directory's entries with the tag objects already held, by header offset, so a known
// tag keeps its object and key type while its name is refreshed.
void CdxFile::loadTags() {
    directory_->ensureHeader();
    directory_->format_.type = KeyType::Character;
    std::vector<std::pair<uint32_t, std::string>> found;
    for (auto e = directory_->first(); e; e = directory_->next(*e)) {
        if (e->rec < kFileHeaderSize || e->rec % kCdxPageSize != 0)
            damaged({}, "неверная ссылка на тег " + trimRight(e->key));
        found.emplace_back(e->rec, trimRight(e->key));
    }
    // Pairs sort by offset first, so tags are numbered by where their headers lie and not by name
    // as the directory has them. addTag appends at the end of the file and keeps this order.
    std::sort(found.begin(), found.end());
    std::vector<std::unique_ptr<CdxTag>> next;
    for (auto& [offset, name] : found) {
        // Entries already moved to the new list are null, hence the test of t.
        auto it = std::find_if(tags_.begin(), tags_.end(),
                               [at = offset](const auto& t) { return t && t->header_ == at; });
        std::unique_ptr<CdxTag> tag;
        if (it != tags_.end()) {
            tag = std::move(*it);
        } else {
            tag = std::make_unique<CdxTag>(*this, offset);
        }
        tag->def_.name = name;
        next.push_back(std::move(tag));
    }
    // Tags another process removed stay alive (callers may hold them) but are no longer listed.
    for (auto& t : tags_)
        if (t)
            retired_.push_back(std::move(t));
    tags_ = std::move(next);
    tagsLoaded_ = true;
}

void CdxFile::ensureTags() {
    if (!tagsLoaded_)
        loadTags();
}

size_t CdxFile::tagCount() {
    ReadScope scope(*this);
    ensureTags();
    return tags_.size();
}

// Counts from 0, while the message names the tag counting from 1. The header is loaded before the
// tag is handed out.
CdxTag& CdxFile::tagAt(size_t i) {
    ReadScope scope(*this);
    ensureTags();
    if (i >= tags_.size())
        fail(IndexError::Kind::Usage, {}, "нет тега с номером " + std::to_string(i + 1));
    CdxTag& tag = *tags_[i];
    tag.ensureHeader();
    return tag;
}

// Compares without regard to ASCII case or trailing blanks and returns null when there is no such
// tag. Only the header of the tag found is loaded.
CdxTag* CdxFile::findTag(std::string_view name) {
    ReadScope scope(*this);
    ensureTags();
    const std::string wanted = upperAscii(trimRight(name));
    for (auto& t : tags_) {
        if (upperAscii(t->def_.name) == wanted) {
            t->ensureHeader();
            return t.get();
        }
    }
    return nullptr;
}

std::vector<std::string> CdxFile::tagNames() {
    ReadScope scope(*this);
    ensureTags();
    std::vector<std::string> names;
    for (auto& t : tags_)
        names.push_back(t->def_.name);
    return names;
}

// Creates an empty tag or replaces one of the same name, keeping its object and header offset. All
// limits are checked before the write scope opens, so a refused definition changes nothing.
CdxTag& CdxFile::addTag(const TagDefinition& definition, const KeyFormat& format) {
    const std::string name = upperAscii(trimRight(definition.name));
    if (name.empty() || name.size() > 10)
        fail(IndexError::Kind::Usage, definition.name, "имя тега должно быть от 1 до 10 символов");
    if (format.length < 1 || format.length > kCdxMaxKeyLength)
        fail(IndexError::Kind::Usage, name,
             "длина ключа " + std::to_string(format.length) + " вне пределов 1-240");
    if (definition.keyExpression.size() + definition.forExpression.size() > 510)
        fail(IndexError::Kind::Usage, name, "выражения тега длиннее 510 символов");
    WriteScope scope(*this);
    ensureTags();
    CdxTag* tag = nullptr;
    for (auto& t : tags_)
        if (upperAscii(t->def_.name) == name)
            tag = t.get();
    if (tag) {
        // The old root must be known before its tree can be freed, and both must happen before the
        // definition and format are replaced.
        tag->ensureHeader();
        tag->freeTree();
    } else {
        // Tag headers always go to the end of the file, never into freed pages.
        const auto header = static_cast<uint32_t>(endOfFile_);
        endOfFile_ += 2 * kCdxPageSize;
        tags_.push_back(std::make_unique<CdxTag>(*this, header));
        // Points at the tag itself, so it stays valid when tags_ grows.
        tag = tags_.back().get();
        directory_->ensureHeader();
        directory_->insertEntry(characterKey(name, 10), header);
    }
    tag->def_ = definition;
    tag->def_.name = name;
    tag->format_ = format;
    CdxNode root;
    root.attributes = CdxNode::kRoot | CdxNode::kLeaf;
    root.keyLength = format.length;
    // Depends on the key type, so the format has to be assigned first.
    root.fill = tag->fill();
    // Set directly and not through setRoot, because the whole header, root included, is queued
    // below. For the same reason the root page must exist before writeHeader runs.
    tag->root_ = addNode(std::move(root), *tag);
    tag->headerLoaded_ = true;
    unsigned char h[1024];
    tag->writeHeader(h);
    // A header takes two pages and goes out as bytes, since it is not a tree node and has no place
    // in nodes_.
    queueBuiltPage(tag->header_, h);
    queueBuiltPage(tag->header_ + kCdxPageSize, h + kCdxPageSize);
    scope.commit();
    return *tag;
}

}  // namespace xbase
