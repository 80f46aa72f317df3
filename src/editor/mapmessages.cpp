/*
 * Turns a failed MapResult into the text of an error box, with one function for reading and one
 * for saving.
 */
#include "mapmessages.h"

const QString UnsupportedFileMessage = QStringLiteral(
    "This seemes to be an old version, or an unsupported filetype. Unable to open file.");

namespace {

QString sentence(const QString &text)
{
    // "Access denied" becomes "Access denied.", while a text that already ends with a full stop is
    // returned unchanged.
    return text.endsWith(u'.') ? text : text + u'.';
}

} // namespace

QString ReadFailureText(const MapResult &result)
{
    switch (result.failure) {
    case MapFailure::BadLine:
        // arg() runs before the reason is appended, so a "%1" inside the reason stays as it is.
        return UnsupportedFileMessage + QStringLiteral("\nLine %1: ").arg(result.line) + result.reason;
    case MapFailure::BadFile:
        return UnsupportedFileMessage + u'\n' + result.reason;
    case MapFailure::Unreadable:
        return UnsupportedFileMessage + u'\n' + result.file + QStringLiteral(": ") + sentence(result.fileReason);
    default:
        return UnsupportedFileMessage;
    }
}

QString SaveFailureText(const MapResult &result)
{
    const QString why = result.failure == MapFailure::Unwritable ? result.fileReason : result.reason;
    // Both values go in through one arg() call, so a "%2" in the file name is not taken for the
    // reason's place.
    return QStringLiteral("The map could not be saved to %1.\n%2").arg(result.file, why);
}
