// The back sides of the declaration window: the one back-side command of the popup "mnuBackList" and of
// the box buttons, the goods description road of box 31 (kind 5) through the description dialog, the
// handlers that open a back side when a box is entered, the box 31 description commands, the box 44
// sides, the assortment count label and the certification row of box 44.
#pragma once

#include <cstdint>
#include <functional>

class QObject;
class TFormDclView;
class TfrmGoodDescr;
class TGoodData;

// Fills the window's slots of these handlers; the window's constructor calls it.
void InstallBackHandlers(TFormDclView& form);
// The box 31 description commands, its font size and the box 44 sides (FormDclViewDescr.cpp).
void InstallDescriptionCommands(TFormDclView& form);

// The back-side command; the kind is the sender's tag. Without a sender, or from a hidden or disabled
// menu item, only the assortment of the current goods item is loaded.
void OnBackClick(TFormDclView& form, QObject* sender);
// "<n> наим." of the current goods item's assortment into the label LnumAssortiment.
void RefreshAssortmentCount(TFormDclView& form);
// The certification-obligation row of box 44 brought in line with the goods code (import regime 40 only).
void UpdateCertificationRow(TFormDclView& form);
// Goods with a code and no additional code: the main window's code search is offered for the full code.
void AskFullCommodityCode(TFormDclView& form);

// What the command opens, as the window opens it; tests put their own. The editor of the other kinds
// answers whether it saved; the description dialog is shown and answers its modal result.
std::function<uint8_t(TFormDclView& form, uint8_t kind, int helpContext)>& DclBackSideEditor();
std::function<int(TfrmGoodDescr& dialog)>& DclGoodsDescriptionDialog();
// The main window's commodity-code search by code only, writing the chosen code into the goods data.
std::function<void(TFormDclView& form, TGoodData* good)>& DclFullCodeSearch();
