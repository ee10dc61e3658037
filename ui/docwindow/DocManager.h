// The document manager "Менеджер документов": a modeless window, at most one, that holds a saved cargo
// declaration (its source) and a queue of the kinds made on its basis (the correction form, the two
// value declarations, the inventory). "&Заполнить" loads the archived document of the next kind already
// linked to the declaration, or makes a new one from it, and opens it in its editor window; documents
// reported saved on its basis are ticked off in the queue. The queue order lives in DocOrder.
#pragma once

#include <QDialog>
#include <QString>

#include <cstdint>

class QCheckBox;
class QLabel;
class QListWidget;
class QListWidgetItem;
class QPushButton;
class TArcDocument;

class TfrmDocMan : public QDialog {
    Q_OBJECT
  public:
    explicit TfrmDocMan(QWidget* parent = nullptr);
    ~TfrmDocMan() override;

    // Hands a declaration to the manager (none empties it). A source before it that no editor window
    // holds is freed.
    void SetSource(TArcDocument* model);
    TArcDocument* Source() const { return source_; }
    // Marks the kind's items made when the archive code is the source's.
    void MarkDocumentMade(int archiveCode, int kind, const QString& suffix);
    // The declaration window bound a document of the source's kind: the queue is shown anew.
    void Refresh();

    QLabel* lblHeader = nullptr;
    QListWidget* chkDocList = nullptr;
    QListWidget* lbNumbers = nullptr;
    QPushButton* btnUp = nullptr;
    QPushButton* btnDown = nullptr;
    QPushButton* OKBtn = nullptr;
    QPushButton* CancelBtn = nullptr;
    QPushButton* HelpBtn = nullptr;
    QCheckBox* cbUseOrder = nullptr;
    QWidget* Panel5 = nullptr;
    // The item chosen by a double click or Enter; -1: "&Заполнить" takes the first ticked enabled one.
    int ChosenIndex = -1;

    void FormShow();
    void FormClose();
    void chkDocListStateChange(QListWidgetItem* item);
    void chkDocListClick();
    void chkDocListDblClick();
    void btnUpClick();
    void btnDownClick();
    void lbNumbersClick();
    void OKBtnClick();
    void CancelBtnClick();
    void Panel5Resize();

    // The items' kinds in list order, and whether each is ticked and enabled.
    QList<int> Kinds() const;
    bool IsTicked(int index) const;
    bool IsEnabled(int index) const;

  signals:
    void documentMade(int archiveCode, int kind, const QString& suffix);

  protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

  private:
    void loadQueue();
    void sortTicked();
    void moveItem(int from, int to);
    void updateControls();
    int firstReady(int from) const;
    void releaseSource(TArcDocument* keep);
    // The linked archived documents of the kind: the choice between them and a new one; the record to
    // load (0 for a new document), -1 when cancelled.
    int chooseLinked(int kind, int archiveCode);

    TArcDocument* source_ = nullptr;
    bool changing_ = false;
};

// The document of the kind on the record of its archive's first table, loaded into a new model the
// caller owns; nullptr when it cannot be (failed set when the archive did not open or the kind has no
// model).
TArcDocument* LoadArchivedDocument(int kind, uint32_t record, bool& failed);

// The manager when it exists; nullptr when none.
TfrmDocMan* FindDocManager();
// The manager, made when there is none.
TfrmDocMan* DocManager();
// Closes and frees the manager.
void FreeDocManager();
