// The status flags of an archived document as the text field FSTATUS of its main and goods records
// holds them: 16 characters "0" and "1", a binary number whose rightmost digit is flag 0 (printed), then
// flag 1 (electronic copy made), 4 (in the broker's operations book), 5 (in the paper book). A set holds
// flags 0 to 5, flag i as bit i.
#pragma once

#include <QString>

#include <cstdint>

inline constexpr uint8_t asPrinted = 0x01;
inline constexpr uint8_t asConverted = 0x02;

// The set as FSTATUS text; only flags 0 to 5 are written.
QString ArchStatusToStr(uint8_t flags);
// The flags 0 to 5 of the text, blanks read as "0"; a text that is no binary number gives none.
uint8_t StrToArchStatus(const QString& text);
// Whether flag n (0 to 15) is set in the text, which is read padded on the right with "0" to 16
// characters and cut to 16, as the status texts are stored.
bool ArchStatusHasFlag(const QString& text, int flag);
// Sets flag n (0 to 15) in the text, padded and cut as above.
void SetArchStatusBit(QString& text, int flag);
