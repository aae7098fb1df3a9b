#pragma once

#include <QObject>
#include <QString>

#include <functional>
#include <vector>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QSlider;

// Keeps controls and the values they edit in step: each bound control writes its value as
// soon as it changes, and show() puts every value back into its control without writing
// anything. The values must outlive the binding (members of the settings the window owns).
// User-interface thread.
class ControlBinding : public QObject
{
    Q_OBJECT

public:
    explicit ControlBinding(QObject *parent = nullptr);

    void check(QCheckBox *box, bool &value);
    void text(QLineEdit *box, QString &value);
    // An editable list: the typed or chosen text.
    void editableText(QComboBox *box, QString &value);
    // A list without typing: the index of the selected entry.
    void index(QComboBox *box, int &value);
    void position(QSlider *bar, int &value);

    // Puts every value into its control.
    void show();
    // True while show() runs: reactions to a change that the user made wait for the next one.
    bool showing() const { return showing_; }

private:
    std::vector<std::function<void()>> showers_;
    bool showing_ = false;
};
