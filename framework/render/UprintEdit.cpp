// In-place editing on the renderer: one editor at a time over a field, placed at the field's zoomed
// position and sized and lettered at the zoom. The editors' keys reach the renderer first; what they
// ask for (end the edit, go to the next or previous field) is posted, so it runs after the key handling.
#include "framework/render/Ucolor.h"
#include "framework/render/Uprint.h"
#include "framework/render/UprintEditors.h"

#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTextEdit>

#include <cmath>
#include <cstdlib>

using vcl::nearest;

namespace {

// The caption memo: Tab is the renderer's, Enter is not taken.
class TCaptionMemo : public QTextEdit {
  public:
    using QTextEdit::QTextEdit;
};

Qt::Alignment alignmentOf(THTextAlign align) {
    return align == thaCenter ? Qt::AlignHCenter : align == thaRight ? Qt::AlignRight : Qt::AlignLeft;
}

void setBackground(QWidget* w, vcl::Color c) {
    QPalette palette = w->palette();
    palette.setColor(QPalette::Base, vcl::toQColor(c));
    palette.setColor(QPalette::Window, vcl::toQColor(c));
    w->setPalette(palette);
    w->setAutoFillBackground(true);
}

void plainMemo(QTextEdit* memo, bool wordWrap, THTextAlign align) {
    memo->setAcceptRichText(false);
    memo->setFrameShape(QFrame::NoFrame);
    memo->setLineWrapMode(wordWrap ? QTextEdit::WidgetWidth : QTextEdit::NoWrap);
    memo->setTabChangesFocus(false);
    memo->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    memo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    QTextOption option = memo->document()->defaultTextOption();
    option.setAlignment(alignmentOf(align));
    memo->document()->setDefaultTextOption(option);
}

}  // namespace

int TPPUPrinter::Zoomed(double x) const {
    return nearest(x * zoom_ / 100);
}

void TPPUPrinter::Post(const TNotifyEvent& event) {
    // The member is looked up when the message arrives, as a posted message finds its handler then.
    const TNotifyEvent TPPUPrinter::*which = &event == &OnCancelEdit   ? &TPPUPrinter::OnCancelEdit
                                             : &event == &OnSelectNext ? &TPPUPrinter::OnSelectNext
                                                                       : &TPPUPrinter::OnSelectPrev;
    QMetaObject::invokeMethod(
        this,
        [this, which] {
            if (this->*which)
                (this->*which)(this);
        },
        Qt::QueuedConnection);
}

void TPPUPrinter::OpenEditor(QWidget* editor, QRect geometry) {
    vcl::Font font = drawCanvas_->font();
    font.height = nearest(font.height * (nearest(zoom_) / 100.0));
    editor->setFont(font.toQFont());
    editor->setGeometry(geometry);
    EditLeft = geometry.left();
    EditTop = geometry.top();
    editor->installEventFilter(this);
    for (QWidget* child : editor->findChildren<QWidget*>())
        child->installEventFilter(this);
    editor_ = editor;
    editor->show();
    editor->setFocus();
}

void TPPUPrinter::EditCaption(int X1, int Y1, int X2, int Y2, vcl::Color /*Color*/, bool WordWrap,
                              int MaxLength, const QString& EditMask, const QString& Text) {
    CancelEdit();
    const double scale = nearest(zoom_) / 100.0;
    int textWidth = 0, h = 0;
    GetTextSizes(Text, textWidth, h);
    h += 1;
    QWidget* editor = nullptr;
    if (!EditMask.isEmpty()) {
        auto* edit = new TPPUMaskEdit(this);
        edit->setFrame(false);
        edit->setFocusPolicy(Qt::ClickFocus);
        edit->setEditMask(EditMask);
        if (MaxLength > 0)
            edit->setMaxLength(MaxLength);
        edit->setValue(Text);
        edit->selectAll();
        editor = edit;
    } else {
        auto* memo = new TCaptionMemo(this);
        plainMemo(memo, WordWrap, hvAlign_.HAlign);
        memo->setPlainText(Text);
        memo->selectAll();
        editor = memo;
    }
    setBackground(editor, ownCanvas_.pixel(X1, Y1));

    // Only the position is zoomed; size and font are scaled, as the class library scales a control.
    QRect g(Zoomed(X1), Zoomed(Y1), nearest((X2 - X1 + 1) * scale), nearest(h * scale));
    if (!EditMask.isEmpty() || !WordWrap) {
        if (hvAlign_.VAlign == tvaBaseLine)
            g.moveTop(nearest(zoom_ * ((Y1 + Y2) / 2.0 - h / 2.0 + 1) / 100));
        else if (hvAlign_.VAlign == tvaBottom)
            g.moveTop(nearest(zoom_ * (Y2 - h + 1) / 100));
        // A box lower than its text: the editor stands out by a pixel on every side, a memo framed.
        if (Y2 - Y1 + 1 < h) {
            g.adjust(-1, -1, 1, 1);
            if (auto* memo = qobject_cast<QTextEdit*>(editor))
                memo->setFrameShape(QFrame::Box);
        }
    } else {
        g.setHeight(nearest((Y2 - Y1 + 1) * scale));
    }
    OpenEditor(editor, g);
}

void TPPUPrinter::EditComboCaption(int X1, int Y1, int X2, int Y2, const QString& Text,
                                   const QStringList& Items) {
    CancelEdit();
    const double scale = nearest(zoom_) / 100.0;
    auto* combo = new QComboBox(this);
    combo->setEditable(true);
    combo->setFrame(false);
    setBackground(combo, qor::GetContrastMono(drawCanvas_->font().color));
    combo->addItems(Items);
    combo->setCurrentIndex(int(Items.indexOf(Text)));
    combo->setEditText(Text);
    combo->lineEdit()->selectAll();
    connect(combo, &QComboBox::activated, this, [this] { Post(OnCancelEdit); });
    const int height = std::max(Y2 - Y1 + 2, std::abs(drawCanvas_->font().height) + 4);
    OpenEditor(combo,
               QRect(Zoomed(X1), Zoomed(Y1), nearest((X2 - X1 + 32) * scale), nearest(height * scale)));
}

void TPPUPrinter::EditText(int X1, int Y1, int X2, int Y2, const QStringList& Lines) {
    CancelEdit();
    const double scale = nearest(zoom_) / 100.0;
    auto* memo = new TMyMemo(this);
    plainMemo(memo, true, hvAlign_.HAlign);
    setBackground(memo, qor::GetContrastMono(drawCanvas_->font().color));
    memo->setPlainText(Lines.join(u'\n'));
    memo->selectAll();
    OpenEditor(memo,
               QRect(Zoomed(X1), Zoomed(Y1), nearest((X2 - X1) * scale), nearest((Y2 - Y1 + 1) * scale)));
}

void TPPUPrinter::PostCaption(QString& Text) {
    if (auto* edit = qobject_cast<TPPUMaskEdit*>(editor_))
        Text = edit->value();
    else if (auto* combo = qobject_cast<QComboBox*>(editor_))
        Text = combo->currentText();
    else if (editor_ && !qobject_cast<TMyMemo*>(editor_))
        Text = static_cast<QTextEdit*>(editor_)->toPlainText();
    else
        Text.clear();
    CancelEdit();
}

void TPPUPrinter::PostText(QStringList* Lines) {
    if (auto* memo = qobject_cast<TMyMemo*>(editor_); memo && Lines) {
        // Only the user's own line breaks come back, not where the editor wrapped.
        memo->setLineWrapMode(QTextEdit::NoWrap);
        const QString text = memo->toPlainText();
        *Lines = text.isEmpty() ? QStringList() : text.split(u'\n');
    }
    CancelEdit();
}

void TPPUPrinter::CancelEdit() {
    if (!editor_)
        return;
    QWidget* editor = editor_;
    editor_ = nullptr;
    delete editor;
}

bool TPPUPrinter::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::KeyPress || !editor_ ||
        (watched != editor_ && !editor_->isAncestorOf(qobject_cast<QWidget*>(watched))))
        return QWidget::eventFilter(watched, event);
    const auto* key = static_cast<QKeyEvent*>(event);
    switch (key->key()) {
        case Qt::Key_Tab:
        case Qt::Key_Backtab:
            Post(key->key() == Qt::Key_Backtab || (key->modifiers() & Qt::ShiftModifier) ? OnSelectPrev
                                                                                         : OnSelectNext);
            return true;
        case Qt::Key_Escape:
        case Qt::Key_Return:
        case Qt::Key_Enter:
            if (qobject_cast<TPPUMaskEdit*>(editor_))
                Post(OnCancelEdit);
            // The caption memo takes no line break and Enter picks nothing in the combo; the text editor
            // takes Enter as a new line.
            return key->key() != Qt::Key_Escape && !qobject_cast<TMyMemo*>(editor_) &&
                   !qobject_cast<TPPUMaskEdit*>(editor_);
        default:
            return QWidget::eventFilter(watched, event);
    }
}
