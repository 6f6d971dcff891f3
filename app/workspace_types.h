// The workspace layer's types as the QML module sees them, so the views bind to typed properties. The
// workspace itself stays free of QML. Main thread.
#pragma once

#include <QtQml/qqml.h>

#include "workspace/entry_details.h"
#include "workspace/navigation_model.h"
#include "workspace/results_model.h"
#include "workspace/scan_session.h"
#include "workspace/vendor_check.h"
#include "workspace/vendor_report_model.h"
#include "workspace/workspace.h"

// Carries the registration on behalf of `Workspace`: QML_FOREIGN makes the macros apply to that
// class instead of to this struct, which needs no members.
struct WorkspaceForeign {
    // Gives the struct the meta-object in which the QML macros leave their entries; without it
    // there is nothing to register from.
    Q_GADGET
    QML_FOREIGN(Workspace)
    QML_NAMED_ELEMENT(Workspace)
    QML_UNCREATABLE("A window is opened with its workspace")
};

// Views can declare properties of this type, but creating one in QML fails with the text given
// below.
struct NavigationModelForeign {
    Q_GADGET
    QML_FOREIGN(NavigationModel)
    QML_NAMED_ELEMENT(NavigationModel)
    QML_UNCREATABLE("Owned by the workspace")
};

struct ResultsModelForeign {
    Q_GADGET
    QML_FOREIGN(ResultsModel)
    QML_NAMED_ELEMENT(ResultsModel)
    QML_UNCREATABLE("Owned by the workspace")
};

struct EntryDetailsForeign {
    Q_GADGET
    QML_FOREIGN(EntryDetails)
    QML_NAMED_ELEMENT(EntryDetails)
    QML_UNCREATABLE("Owned by the workspace")
};

// QML files use the name in QML_NAMED_ELEMENT, which is set separately from the C++ class name in
// QML_FOREIGN.
struct VendorReportModelForeign {
    Q_GADGET
    QML_FOREIGN(VendorReportModel)
    QML_NAMED_ELEMENT(VendorReportModel)
    QML_UNCREATABLE("Owned by the workspace")
};

struct ScanSessionForeign {
    Q_GADGET
    QML_FOREIGN(ScanSession)
    QML_NAMED_ELEMENT(ScanSession)
    QML_UNCREATABLE("Owned by the workspace")
};

struct VendorCheckForeign {
    Q_GADGET
    QML_FOREIGN(VendorCheck)
    QML_NAMED_ELEMENT(VendorCheck)
    QML_UNCREATABLE("Owned by the workspace")
};
