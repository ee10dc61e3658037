// Copying a whole stream to the clipboard under a clipboard format and back: how the designer copies and
// pastes fields. A format number stands for a MIME type of the program's own on Qt's clipboard,
// "application/x-corvanta-<number>"; what a reader gets back is exactly what was put there. Pictures go
// as the clipboard's own image, which other programs read. The clipboard belongs to the window thread.
#pragma once

#include <QIODevice>
#include <QImage>
#include <QString>

#include <cstdint>

QString ClipboardMimeType(uint16_t format);
// The whole stream from its start; "Cannot open clipboard" without the application's clipboard.
void StreamToClipboard(uint16_t format, QIODevice& stream);
// The clipboard's data of the format written at the stream's position: true; false, and the stream
// unchanged, when the clipboard holds none.
bool ClipboardToStream(uint16_t format, QIODevice& stream);
bool ClipboardFormat(uint16_t format);

// The picture on the clipboard; "В буфере обмена нет картинки" when it holds none.
QImage ClipboardPicture();
void PictureToClipboard(const QImage& picture);
