/*
 * Supplies the steps of a run over many files: vet the folder, name the outputs, look for clashes,
 * then run. Inputs and outputs are parallel lists paired by index, so they must keep the same
 * order and length.
 */
#include "batch.h"

#include <QDir>
#include <QFileInfo>
#include <QHash>

QString UnfitFolderReason(const QString &folder)
{
    const QFileInfo info(folder);
    // Links are followed here: a dangling one counts as missing, and one that leads to a folder
    // passes.
    if (!info.exists())
        return folder + QStringLiteral(": No such folder.");
    if (!info.isDir())
        return folder + QStringLiteral(": This is not a folder.");
    return {};
}

QStringList OutputsInFolder(const QStringList &inputs, const QString &folder, const QString &suffix)
{
    const QDir dir(folder);
    QStringList outputs;
    // Only the last suffix goes, so "island.v2.cms" with "png" becomes "island.v2.png".
    for (const QString &input : inputs)
        outputs += dir.filePath(QFileInfo(input).completeBaseName() + u'.' + suffix);
    return outputs;
}

QString SharedOutputReason(const QStringList &inputs, const QStringList &outputs)
{
    // The outputs share one folder, so equal files have equal names.
    QHash<QString, int> firstInput;
    for (int i = 0; i < outputs.size(); ++i) {
        const QString &output = outputs[i];
        const auto first = firstInput.constFind(output);
        // With inputs a/x.cms and b/x.cms both outputs are FOLDER/x.png: index 0 is stored first,
        // and i = 1 finds it. The first clash ends the search.
        if (first != firstInput.cend())
            return QStringLiteral("%1 and %2 would both be written to %3.").arg(inputs[*first], inputs[i], output);
        firstInput.insert(output, i);
    }
    return {};
}

int RunOnEach(const QStringList &inputs, const QStringList &outputs,
              const std::function<int(const QString &input, const QString &output)> &command)
{
    int status = 0;
    for (int i = 0; i < inputs.size(); ++i) {
        // A failing command's own status is not passed on: a 2 becomes 1 here too.
        if (command(inputs[i], outputs[i]) != 0)
            status = 1;
    }
    return status;
}
