/*
 * Converts script values to parameter records and back, singly, in blocks, and between a block and
 * the current frame of a TVarStack. A value goes through VarValueToParam into a TPPUParam of type,
 * size and raw bytes, and ParamToVarValue rebuilds it. The Get functions read a block's slots with
 * conversion, and ParamsToStackParams writes changed slots back into the stack.
 */
#include "framework/ValueSupport.h"

#include "framework/values/Uparams.h"
#include "framework/values/Uvarstck.h"

namespace {

using ParamRecords = ProgramSettings;

// Takes the length from Size, so zero bytes inside the data and the closing zero of a text are
// compared too.
QByteArray bytesOf(const TPPUParam& p) {
    return QByteArray(p.Data.get(), p.Size);
}

}  // namespace

TEST_F(ParamRecords, EveryTypeAsItsRecordAndBack) {
    // Numbers are held as their little-endian bytes: -2 is FE FF FF FF, and the double 1.5 ends in
    // F8 3F. Texts are Windows-1251 with a closing zero, so two Cyrillic letters give Size 3.
    const struct {
        TVarValue value;
        QByteArray bytes;
    } cases[] = {
        {str("abc"), QByteArray("abc", 4)},  // with the zero byte: Size 4
        {str("Яё"), QByteArray("\xDF\xB8", 3)},
        {str(""), QByteArray(1, '\0')},
        {memo({"a", "b"}), QByteArray("a\r\nb\r\n", 7)},
        {integer(-2), QByteArray("\xFE\xFF\xFF\xFF", 4)},
        {flt(1.5), QByteArray("\0\0\0\0\0\0\xF8\x3F", 8)},
        {dateTime(2), QByteArray("\0\0\0\0\0\0\0\x40", 8)},
        {binary("xyz"), QByteArray()},
        {TVarValue(typAnyType), QByteArray()},
    };
    for (const auto& c : cases) {
        const std::unique_ptr<TPPUParam> p = VarValueToParam(&c.value);
        ASSERT_NE(p, nullptr);
        EXPECT_EQ(p->VarType, c.value.VarType());
        EXPECT_EQ(p->Size, c.bytes.size());
        // An empty text still has its zero byte and therefore Data; binary and any-type values
        // have none.
        EXPECT_EQ(p->Data == nullptr, c.bytes.isEmpty());
        EXPECT_EQ(bytesOf(*p).toHex(), c.bytes.toHex());
        const std::unique_ptr<TVarValue> back = ParamToVarValue(p.get());
        EXPECT_EQ(back->VarType(), c.value.VarType());
        if (c.value.VarType() != typBinary) {
            EXPECT_EQ(back->RAsString(), c.value.RAsString());
        } else {
            EXPECT_TRUE(back->RAsBinary()->data().isEmpty());  // binary data does not cross
        }
    }
    // Row 3 is the memo. Comparing its lines shows that the text was split again, which equal text
    // alone would not prove.
    EXPECT_EQ(linesOf(*ParamToVarValue(VarValueToParam(&cases[3].value).get())), (QStringList{"a", "b"}));
    EXPECT_EQ(VarValueToParam(nullptr), nullptr);
    EXPECT_EQ(ParamToVarValue(nullptr), nullptr);
}

TEST_F(ParamRecords, TextsOver65534BytesAreRefusedNeverCut) {
    // This letter takes one byte in Windows-1251, so 65534 letters and the zero byte give Size
    // 65535.
    const TVarValue longest = str(QString(65534, u'я'));
    EXPECT_EQ(VarValueToParam(&longest)->Size, 65535);
    const TVarValue over = str(QString(65535, u'a'));
    EXPECT_THROW(VarValueToParam(&over), EParamTooLong);
    // 65533 letters and the CR LF make 65535 bytes, one more than a text may have.
    const TVarValue memoOver = memo({QString(65533, u'a')});  // with its CR LF
    EXPECT_THROW(VarValueToParam(&memoOver), EParamTooLong);
}

TEST_F(ParamRecords, MissingArgumentsReadAsEmpty) {
    // Slot 0 gets a text, slot 1 stays empty for now, and index 2 lies just past the block.
    std::unique_ptr<TPPUParams> block = CreateParams(2);
    const TVarValue seven = str("7");
    block->Items[0] = VarValueToParam(&seven);
    EXPECT_EQ(GetInteger(block.get(), 0), 7);
    EXPECT_EQ(GetFloat(block.get(), 0), 7);
    EXPECT_EQ(GetString(block.get(), 0), "7");
    EXPECT_EQ(GetType(block.get(), 0), typString);
    EXPECT_EQ(GetType(block.get(), 1), typAnyType);  // an empty slot
    EXPECT_EQ(GetVarValue(block.get(), 1), nullptr);
    EXPECT_EQ(GetString(block.get(), 2), "");  // at Count
    EXPECT_EQ(GetType(block.get(), 2), typAnyType);
    EXPECT_EQ(GetInteger(block.get(), 2), 0);
    EXPECT_EQ(GetDateTime(nullptr, 0), 0.0);
    const TVarValue word = str("abc");
    block->Items[1] = VarValueToParam(&word);
    // Empty slots read as zero, but a filled slot whose text is no number is an error.
    EXPECT_THROW(GetInteger(block.get(), 1), rtl::ConvertError);
    EXPECT_EQ(GetVarValue(block.get(), 1)->RAsString(), "abc");
    DestroyParams(block);
    // DestroyParams also resets the caller's pointer.
    EXPECT_EQ(block, nullptr);
    EXPECT_EQ(CreateParams(0)->Items, nullptr);
}

TEST_F(ParamRecords, TheStacksFrameToABlockAndBack) {
    TVarStack stack;
    stack.PushInteger(99);  // outside the frame
    stack.cmdEnter();
    // A frame without arguments gives a block with Count 0 and no Items, although 99 lies below it
    // on the stack.
    const std::unique_ptr<TPPUParams> none = StackParamsToParams(stack);
    EXPECT_EQ(none->Count, 0);
    EXPECT_EQ(none->Items, nullptr);

    stack.PushInteger(1);
    stack.PushString("b");
    std::unique_ptr<TPPUParams> block = StackParamsToParams(stack);
    ASSERT_EQ(block->Count, 2);
    EXPECT_EQ(GetInteger(block.get(), 0), 1);
    EXPECT_EQ(GetString(block.get(), 1), "b");

    // Arguments a stub changed go back converted to the entries' types.
    const TVarValue changed = str("41");
    const TVarValue text = flt(2.5);
    // The types are crossed on purpose: the text "41" goes into the integer entry, and the float
    // 2.5 into the string entry.
    block->Items[0] = VarValueToParam(&changed);
    block->Items[1] = VarValueToParam(&text);
    ParamsToStackParams(*block, stack);
    EXPECT_EQ(stack.cmdParam(0)->VarType(), typInteger);
    EXPECT_EQ(stack.cmdParam(0)->RAsInteger(), 41);
    EXPECT_EQ(stack.cmdParam(1)->RAsString(), "2.5");
    DestroyParams(block);
}
