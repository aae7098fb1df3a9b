#pragma once

#include <QString>

// The rule every upload folder on the phone's card follows, whoever names it (the UploadPath
// setting read from the settings file or typed in the options dialog, the --upload-path of
// brindle-db build). A value is outside input: it is normalised to the form the copy and the
// database locations rely on, "\" + folder names joined by "\" + "\" ("\" alone for the card's
// root), with "/" taken for "\" and empty names (doubled separators) dropped; a value that
// names "." or ".." (which would lead off the card) or a folder name the card refuses (the
// CardNames rules) is refused. Any thread.
namespace UploadPathRule {

struct Result
{
    QString path;    // the normalised folder; empty when refused
    QString problem; // why the value is refused (a message text without an end stop); empty when taken
    bool ok() const { return problem.isEmpty(); }
};

Result Check(const QString &value);

} // namespace UploadPathRule
