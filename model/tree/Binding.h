// Binding values to the controls of a form: a value's control is named "dbe" + its stored field name,
// with companions named "lbl", "lab" and "abtn" + the same name. Binding copies the value's text, state,
// picture mask, caption, help and menu context and highlight onto them, one way: user input comes back
// through the document window. The number and mask routines here also serve the payment tables' cells.
#pragma once

#include "model/tree/GraphMain.h"

#include <QColor>
#include <QHash>
#include <QList>
#include <QPointer>
#include <QString>

#include <cstdint>
#include <optional>

class TExtLabelVar;
class TValue;

// Picture-field data types.
inline constexpr int pdtText = 0;
inline constexpr int pdtLogical = 2;
inline constexpr int pdtInteger = 4;
inline constexpr int pdtReal = 9;
inline constexpr int pdtDate = 14;

// Highlight kinds of values and tables.
inline constexpr uint8_t hlNormal = 0;
inline constexpr uint8_t hlYellow = 1;
inline constexpr uint8_t hlRed = 2;
inline constexpr uint8_t hlTeal = 3;

// The colours of highlighted labels.
QColor ButtonFaceColor();
inline const QColor clTeal = QColor(0, 128, 128);

struct TPictureSpec {
    int DataType = pdtText;
    QString Mask;
};

// The controls of one form by name, without regard to case, gathered once for a whole binding: forms
// hold hundreds of controls. The form's own components win over other descendants of the same name.
class TControlMap {
  public:
    explicit TControlMap(const QObject* form);
    const QObject* Form() const { return form_; }
    // nullptr when there is none (or it is gone since).
    QObject* Find(const QString& name) const;
    // Every descendant of the form, named or not (what findChildren finds), in no particular order;
    // some may be gone.
    const QList<QPointer<QObject>>& Controls() const { return controls_; }

  private:
    const QObject* form_;
    QHash<QString, QPointer<QObject>> byName_;
    QList<QPointer<QObject>> controls_;
};

// One control map for a whole binding pass over a form, while the scope lives; inside a pass over the
// same form already under way, that pass's map serves. Controls made or renamed during the pass are not
// in it: a pass binds the controls the form has.
class TBindingPass {
  public:
    explicit TBindingPass(QObject* form);
    ~TBindingPass();
    TBindingPass(const TBindingPass&) = delete;
    TBindingPass& operator=(const TBindingPass&) = delete;

  private:
    std::optional<TControlMap> map_;
    const TControlMap* outer_ = nullptr;
};

// Binds the subtree to the form with one control map for the whole pass.
void BindControls(QObject* form, TGraphParent* node);
// The form's control of that name: from the map of the binding under way for this form, else searched.
QObject* FindFormControl(QObject* form, const QString& name);

// The state a field always gets on a form, whatever its description says; nullopt for most fields.
std::optional<uint8_t> ForcedFieldState(const QString& storedFieldName);

// The documents setting "UpperCase": text masks take capitals. Off while there are no settings.
bool DocumentsUpperCase();

// Data type and mask from the description's type, width and decimals: "." at position width - decimals,
// dates "dd/mm/yyyy", logicals "B".
TPictureSpec BuildPictureMask(const TFieldDescription& desc);
// The text a value label shows, by its data type, mask and ShowZero.
QString FormatControlText(const TExtLabelVar& label, const QString& text);
// The text with the mask's literals "/", ":", "1", "2", "3" put in at their places; dates and real
// numbers unchanged.
QString ApplyMaskToText(const QString& text, const QString& mask, int dataType);
// The value's number with at least the given decimals ("12.5", 3 gives "12.500"; more are kept); empty
// for 0.
QString FormatFixedDecimals(const TValue& value, int decimals);

// Colours a value label by the highlight kind, remembering its normal font colour the first time.
void SetControlHighlight(uint8_t kind, TExtLabelVar* label);

// Binds one value to its control "dbe" + stored field name and the companions.
void BindValueToControl(QObject* form, TValue* value);
// The state; for state 3 also the mask (the built one when mask is null), stored in the description and
// given to the value's control on the bound form. An in-place editor on this value reopens with it.
void SetValueStateAndMask(TValue& value, uint8_t state, const QString* mask);
