#include "RuntimeFolderProbe.h"

#include <QRegularExpression>

namespace {

// Qt 6.4's words (qstandardpaths_unix.cpp), with the folder it takes instead.
const QRegularExpression
    NotSetQt64(QStringLiteral("^QStandardPaths: XDG_RUNTIME_DIR not set, defaulting to '[^']*'$"));

} // namespace

bool IsRuntimeFolderProbeWarning(QtMsgType Type, const QByteArray& Category, const QString& Text) {
    return Type == QtWarningMsg && (Category.isEmpty() || Category == "default") &&
           NotSetQt64.match(Text).hasMatch();
}
