#include "textconvcommand.h"

#include "complain.h"
#include "output.h"

#include "mapversions/textconv.h"

int TextConvCommand(const QString &fileName)
{
    const QString error = Deliver(StandardOutput, TextOfInput(fileName));
    if (error.isEmpty())
        return 0;
    Complain(error);
    return 1;
}
