// Storage, the readers and writers of the conversion tables, Convert and vLet.
#include "framework/values/Uvar.h"

#include "framework/values/AnsiText.h"
#include "framework/values/VarNumbers.h"

#include "platform/rtl/DateTime.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/FloatText.h"

TVarValue::TVarValue(TVarType type) : type_(type) {
    // type_ is set by the initializer list before this runs, and CreateInside reads it to decide
    // which container to allocate.
    CreateInside();
}

TVarValue::TVarValue(const TVarValue& other) : type_(other.type_) {
    // The containers have to exist before the copy, since copyDataFrom fills a memo or a buffer
    // only when both sides own one.
    CreateInside();
    copyDataFrom(other);
}

TVarValue& TVarValue::operator=(const TVarValue& other) {
    if (this != &other) {
        // The copy is made in a local first, so an exception while copying leaves this value
        // untouched. The move that follows frees the old memo or buffer, and pointers taken
        // earlier from RASMemo or RAsBinary end with it.
        TVarValue copy(other);
        *this = std::move(copy);
    }
    return *this;
}

// The value moved from is left as typAnyType, which holds nothing, so it stays safe to use.
TVarValue::TVarValue(TVarValue&& other) noexcept
    : type_(other.type_),
      string_(std::move(other.string_)),
      integer_(other.integer_),
      float_(other.float_),
      memo_(std::move(other.memo_)),
      binary_(std::move(other.binary_)) {
    // The containers have just been moved out. A source still marked typMemo or typBinary would
    // make Zero and the readers dereference a null pointer.
    other.type_ = typAnyType;
}

TVarValue& TVarValue::operator=(TVarValue&& other) noexcept {
    if (this != &other) {
        type_ = other.type_;
        string_ = std::move(other.string_);
        integer_ = other.integer_;
        float_ = other.float_;
        memo_ = std::move(other.memo_);
        binary_ = std::move(other.binary_);
        other.type_ = typAnyType;
    }
    return *this;
}
TVarValue::~TVarValue() = default;

// Sets up the rule the other methods rely on: a typMemo value owns a memo and a typBinary value
// owns an open buffer. It allocates for the present type only and does not free a container of
// another type, which is the work of DestroyInside.
void TVarValue::CreateInside() {
    string_.clear();
    integer_ = 0;
    float_ = 0;
    if (type_ == typMemo)
        memo_ = std::make_unique<TVMemo>();
    if (type_ == typBinary) {
        binary_ = std::make_unique<QBuffer>();
        binary_->open(QIODevice::ReadWrite);
    }
}

// type_ stays as it is, so a memo or binary value has no container afterwards and needs
// CreateInside before it is read or written.
void TVarValue::DestroyInside() {
    memo_.reset();
    binary_.reset();
    string_.clear();
}

// Expects the state CreateInside leaves: lines are appended, so a memo that already held some
// would keep them in front.
void TVarValue::copyDataFrom(const TVarValue& other) {
    string_ = other.string_;
    integer_ = other.integer_;
    float_ = other.float_;
    if (memo_ && other.memo_)
        memo_->addStrings(*other.memo_);
    if (binary_ && other.binary_) {
        setBinary(other.binary_->data());
        // setBinary reopens the buffer at position 0, so the source's position is restored last. A
        // copy of a stream standing at byte 10 goes on from byte 10.
        binary_->seek(other.binary_->pos());
    }
}

void TVarValue::setBinary(const QByteArray& bytes) {
    // A QBuffer takes new contents only while closed.
    binary_->close();
    binary_->setData(bytes);
    // ReadWrite does not truncate, so the new bytes stay and the position is 0.
    binary_->open(QIODevice::ReadWrite);
}

// The memo and buffer objects are emptied, not replaced, so pointers from RASMemo and RAsBinary
// remain valid, unlike after an assignment or Convert.
void TVarValue::Zero() {
    switch (type_) {
        case typString:
            string_.clear();
            break;
        case typInteger:
            integer_ = 0;
            break;
        case typFloat:
        case typDateTime:
            float_ = 0;
            break;
        case typMemo:
            memo_->clear();
            break;
        case typBinary:
            setBinary(QByteArray());
            break;
        default:
            break;
    }
}

QString TVarValue::MemoText(const TVMemo& memo) const {
    return memo.Text();
}

QString TVarValue::DateTimeText(double serial) const {
    return rtl::dateTimeToStr(rtl::serialToDateTime(serial));
}

void TVarValue::TextToMemo(const QString& text, TVMemo& memo) const {
    memo.add(text);
}

QString TVarValue::RAsString() const {
    switch (type_) {
        case typString:
            return string_;
        case typInteger:
            return rtl::intToStr(integer_);
        case typFloat:
            return rtl::floatToStr(float_);
        case typDateTime:
            return DateTimeText(float_);
        case typMemo:
            return MemoText(*memo_);
        default:
            return QString();
    }
}

// A float goes through roundToInteger, halves to even: 2.5 gives 2 and 3.5 gives 4. Binary and
// typAnyType values read as 0 without an error.
int32_t TVarValue::RAsInteger() const {
    switch (type_) {
        case typString:
            return rtl::strToInt(string_);
        case typInteger:
            return integer_;
        case typFloat:
        case typDateTime:
            return qor::roundToInteger(float_);
        case typMemo:
            return rtl::strToInt(MemoText(*memo_));
        default:
            return 0;
    }
}

double TVarValue::RAsFloat() const {
    switch (type_) {
        case typString:
            return rtl::strToFloat(string_);
        case typInteger:
            return integer_;
        case typFloat:
        case typDateTime:
            return float_;
        case typMemo:
            return rtl::strToFloat(MemoText(*memo_));
        default:
            return 0;
    }
}

double TVarValue::RASDateTime() const {
    switch (type_) {
        case typString:
            return rtl::dateTimeToSerial(rtl::strToDateTime(string_));
        case typInteger:
            // An integer counts as whole days from 30 December 1899, so 2 is midnight of 1 January
            // 1900.
            return integer_;
        case typFloat:
        case typDateTime:
            return float_;
        case typMemo:
            return rtl::dateTimeToSerial(rtl::strToDateTime(MemoText(*memo_)));
        default:
            return 0;
    }
}

// Each parser runs before its result is stored, so a ConvertError leaves the old number in place.
// Binary and typAnyType values ignore the write.
void TVarValue::WAsString(const QString& s) {
    switch (type_) {
        case typString:
            string_ = s;
            break;
        case typInteger:
            integer_ = rtl::strToInt(s);
            break;
        case typFloat:
            float_ = rtl::strToFloat(s);
            break;
        case typDateTime:
            float_ = rtl::dateTimeToSerial(rtl::strToDateTime(s));
            break;
        case typMemo:
            // Line breaks in the text start new lines here, whereas Convert puts the same text
            // into a single line through TextToMemo.
            memo_->SetText(s);
            break;
        default:
            break;
    }
}

void TVarValue::WAsInteger(int32_t i) {
    switch (type_) {
        case typString:
            string_ = rtl::intToStr(i);
            break;
        case typInteger:
            integer_ = i;
            break;
        case typFloat:
        case typDateTime:
            float_ = i;
            break;
        case typMemo:
            memo_->SetText(rtl::intToStr(i));
            break;
        default:
            break;
    }
}

// Only the integer case can refuse a number: NaN, or a value that rounds outside 32 bits, throws
// before integer_ changes.
void TVarValue::WAsFloat(double x) {
    switch (type_) {
        case typString:
            string_ = rtl::floatToStr(x);
            break;
        case typInteger:
            integer_ = qor::roundToInteger(x);
            break;
        case typFloat:
        case typDateTime:
            float_ = x;
            break;
        case typMemo:
            memo_->SetText(rtl::floatToStr(x));
            break;
        default:
            break;
    }
}

// A date-time written into a string is its serial number as text, not a formatted date.
void TVarValue::WAsDateTime(double x) {
    WAsFloat(x);
}

void TVarValue::WAsMemo(const TVMemo& memo) {
    // With the value's own memo as the source, clear would empty the lines before they were
    // copied.
    if (!memo_ || &memo == memo_.get())
        return;
    memo_->clear();
    memo_->addStrings(memo);
}

void TVarValue::WAsBinary(QIODevice& stream) {
    if (!binary_ || &stream == binary_.get())
        return;
    // Without the rewind, only the bytes after the caller's present position would be copied.
    stream.seek(0);
    setBinary(stream.readAll());
}

void TVarValue::LoadFromText(const char* text) {
    // A null pointer counts as empty text. Number and date types still parse what they get, so the
    // errors of WAsString apply.
    WAsString(text ? qor::fromAnsi(QByteArray(text)) : QString());
}

// Reads the old contents through this value's own readers into a fresh value, then moves that over
// this one. The text "abc" made an integer gives 0, and so does the float 1e10, because the
// ConvertError is caught and next still holds its empty value.
void TVarValue::Convert(TVarType type) {
    if (type == type_ || type == typAnyType || type == typBinary || type > typBinary)
        return;
    TVarValue next(type);
    try {
        switch (type) {
            case typString:
                next.string_ = RAsString();
                break;
            case typInteger:
                next.integer_ = RAsInteger();
                break;
            case typFloat:
                next.float_ = RAsFloat();
                break;
            case typDateTime:
                next.float_ = RASDateTime();
                break;
            case typMemo:
                // Called on this value and not on next, which is a plain TVarValue, so an override
                // in a derived class decides how the text becomes lines.
                TextToMemo(RAsString(), *next.memo_);
                break;
            default:
                break;
        }
    } catch (const rtl::ConvertError&) {
        // The contents are released; the value is the new type's empty value.
    }
    *this = std::move(next);
}

void TVarValue::vLet(const TVarValue& other) {
    if (&other == this)
        return;
    switch (type_) {
        case typString:
            string_ = other.RAsString();
            break;
        case typInteger:
            integer_ = other.RAsInteger();
            break;
        case typFloat:
            float_ = other.RAsFloat();
            break;
        case typDateTime:
            float_ = other.RASDateTime();
            break;
        // A binary or typAnyType source leaves a memo unchanged, while the string and number cases
        // above take the empty result of the reader, "" or 0.
        case typMemo:
            if (other.type_ == typMemo)
                WAsMemo(*other.memo_);
            else if (other.type_ <= typDateTime)
                memo_->SetText(other.RAsString());
            break;
        case typBinary:
            // The other value's position is its own; only the bytes are taken.
            if (other.type_ == typBinary)
                setBinary(other.binary_->data());
            break;
        default:
            break;
    }
}
