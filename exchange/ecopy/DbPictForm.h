// The window of a declaration's pictures: the pictures of DCLPICT.DBF in the copy folder that belong to
// one declaration, listed in a grid beside the chosen picture, with adding from picture files (fitted
// into the transmission limit), deleting (the table is packed at close) and a separate zoom window. Its
// place and the picture's width are kept in the settings file under "DbPict".
#pragma once

#include "exchange/ecopy/DeclPictures.h"
#include "exchange/ecopy/ViewForm.h"

#include <QDialog>
#include <QPointer>
#include <QStringList>

#include <array>
#include <functional>
#include <memory>

class QAction;
class QLabel;
class QMenu;
class QSplitter;
class QStatusBar;
class QToolBar;
class TApolloGrid;
class TSouz;
class TWin95Gauge;

class TfrmDbPict : public QDialog {
    Q_OBJECT
  public:
    explicit TfrmDbPict(QWidget* owner = nullptr, TJpegEncoder encoder = EncodeJpeg);
    ~TfrmDbPict() override;

    // Opens the declaration's pictures in the folder (DCLPICT.DBF made when missing); raises
    // rtl::Exception when the table cannot be made or opened.
    void Prepare(const QString& key, const QString& folder);
    // Runs the window modally.
    int Execute();

    // The picture files chosen, as the file dialog gives them; the dialog starts in the folder.
    QStringList ChoosePictureFiles();
    // Adds the pictures of the files, the last first.
    void AddPictures(const QStringList& files);
    void AddClick();
    void DeleteClick();
    // Shows the current record's picture here and in the zoom window.
    void ShowCurrent();
    void SetStretch(bool on);
    void SetZoomWindow(bool on);

    TSouz* Images() const { return szImages.get(); }
    TViewForm* ZoomWindow() const { return zoom_; }
    const TPictureKey& Key() const { return key_; }
    QLabel* Panel(int index) const { return panels_[index]; }

    TApolloGrid* DBGrid = nullptr;
    QLabel* imPicture = nullptr;
    QSplitter* Splitter = nullptr;
    QToolBar* ToolBar = nullptr;
    QStatusBar* StatusBar = nullptr;
    TWin95Gauge* ProgressBar = nullptr;
    QAction* actAdd = nullptr;
    QAction* actDelete = nullptr;
    QAction* actExit = nullptr;
    QAction* actStretch = nullptr;
    QAction* actZoomWindow = nullptr;
    QMenu* mnuPicture = nullptr;
    QMenu* pmPicture = nullptr;

  public slots:
    void done(int result) override;

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;

  private:
    void buildControls();
    void setupColumns();
    void placeProgressBar();
    void setStatus(const QString& text);
    void storePicture(const QString& description, const QByteArray& stream);
    QByteArray currentPicture() const;

    std::unique_ptr<TSouz> szImages;
    TJpegEncoder encoder_;
    TPictureKey key_;
    QString folder_;
    std::array<QLabel*, 4> panels_{};
    QPointer<TViewForm> zoom_;
    bool deleted_ = false;
    bool closed_ = false;
};

// The pictures of the declaration named by key ("office/ddmmyy/number", as the copy's tree gives it) in
// the copy folder, in the window shown modally. The viewer's tree opens it from its pop-up menu.
void ShowDeclarationPictures(const QString& key, const QString& folder,
                             const TJpegEncoder& encoder = EncodeJpeg);

// What the copy viewer's tree calls for its pop-up item "Изображения": unset, the item does nothing.
using TShowDeclarationPicturesHook = std::function<void(const QString& key, const QString& folder)>;
TShowDeclarationPicturesHook& DeclarationPicturesHook();
// Points the hook at the pictures window.
void InstallDeclarationPictures();
