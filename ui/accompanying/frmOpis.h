// The editor window of the inventory of documents (kind 112): the inventory's number and the declaration
// it belongs to, the declarant of box 14 and the person of box 54, the print lines, and one grid per
// section of the documents handed in. Documents move between the sections and up and down inside one,
// are found by the start of a text, and the inventory takes a declaration's data from the archive.
#pragma once

#include "ui/valuedocs/ValueDocView.h"

class QMenu;
class QToolButton;
class TDrawGrid;
class TGraphTable;
class TOpisInternal;

class TfrmOpis : public TValueDocView {
    Q_OBJECT
  public:
    explicit TfrmOpis(QWidget* parent = nullptr);

    void BindDocument(TArcDocSetOrOne* document) override;
    // A new inventory starts on its only sheet without a question.
    void ChooseFillMode(QObject* argument) override;

    TOpisInternal* Inventory() const { return opis_; }
    // The grid of a section (0 to 2).
    TDrawGrid* SectionGrid(int section) const;

    // The menu switch: a section grid shows the document commands that apply to it and the up and down
    // buttons; any other box hides them.
    void SwitchDocumentMenu(QWidget* control);
    // The up and down commands follow the row selected in a section grid.
    void SectionRowSelected(TDrawGrid* grid, int row);

  protected:
    void Loaded() override;

  private:
    void buildLayout();
    void installHandlers();
    // The section grid being worked, else nullptr.
    TDrawGrid* activeSectionGrid() const;
    TGraphTable* sectionTable(const TDrawGrid* grid) const;
    bool isDataRow(const TDrawGrid* grid, int row) const;
    void popGridPopup();
    void moveToSection(QObject* item);
    void moveUpDown(QObject* item);
    void findDocument(QObject* item);
    void linkToDeclaration();
    void chooseDeclarant();
    void choosePersonOf54();
    void referenceNumberForDate(const QString& date);
    // The up and down commands (menu, popup and buttons) of a direction enabled or not.
    void enableUpDown(int tag, bool enabled);
    QList<QAction*> documentItems() const;

    TOpisInternal* opis_ = nullptr;
    QMenu* docMenu_ = nullptr;
    QMenu* popGrid_ = nullptr;
    QToolButton* btnUp_ = nullptr;
    QToolButton* btnDown_ = nullptr;
};
