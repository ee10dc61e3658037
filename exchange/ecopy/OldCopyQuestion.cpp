/*
 * Reduces two message boxes to one of three answers. AskOldCopy first offers yes, add or cancel,
 * and only a yes leads to the second box, whose No button is relabelled to mean add. Replace
 * therefore takes two explicit yes answers. The function only asks; it changes nothing in the
 * folder.
 */
#include "exchange/ecopy/OldCopyQuestion.h"

#include "core/ui/MessageDialogEx.h"
#include "core/ui/frmErrorMessage.h"

TOldCopyAnswer AskOldCopy(const QString& folder) {
    const QStringList lines = {
        QStringLiteral("В каталоге ") + folder,
        QStringLiteral("обнаружена электронная копия документов."),
        QStringLiteral("Перезаписать ее заново или добавить документы в электронную копию?"),
        QStringLiteral(
            "Нажмите клавишу \"Да\", если хотите удалить предыдущую электронную копию и записать на ее "
            "место старую."),
        QStringLiteral(
            "Нажмите клавишу \"Добавить\", если хотите добавить электронную копию к уже существующей."),
        QStringLiteral("Нажмите клавишу \"Отмена\", если Вы хотите отказаться от записи электронной копии."),
    };
    constexpr uint32_t mask = ButtonMask(bkYes) | ButtonMask(bkAdd) | ButtonMask(bkCancel);  // 18496
    const int answer =
        ShowMessageForm(QStringLiteral("Перезаписать электронную копию?"), mtConfirmation, lines, mask);
    if (answer == mrmAdd)
        return TOldCopyAnswer::Add;
    // Any result other than add or yes counts as a cancel, so an unexpected code cannot lead on to
    // the replacement question.
    if (answer != rtl::mrYes)
        return TOldCopyAnswer::Cancel;
    // Each caption entry names a button before the semicolon and gives its new text after it. The
    // user can still turn from replacing to adding here without starting again.
    const int confirm = MessageDialogButtons(
        QStringLiteral(
            "ВСЕ ранее сконвертированные данные будут утеряны\rВы уверены, что хотите переписать файлы?"),
        mdtConfirmation, rtl::mbYes | rtl::mbNo | rtl::mbCancel, 0,
        QStringLiteral("Подтвердите замену файлов"),
        {QStringLiteral("YES;Заменить|Информация будет|заменена"),
         QStringLiteral("NO;Добавить|Информация будет|добавлена"),
         QStringLiteral("CANCEL;Отменить|Отказ от|конвертации")});
    if (confirm == rtl::mrYes)
        return TOldCopyAnswer::Replace;
    if (confirm == rtl::mrNo)
        return TOldCopyAnswer::Add;
    return TOldCopyAnswer::Cancel;
}
