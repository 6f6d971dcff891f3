/*
 * Wraps `VendorSource::validURL` for Qt strings, turning its missing result into an empty string.
 */
#include "app/source_address.h"

#include "manufacturer/vendor_source.h"

QString SourceAddress::validated(const QString& text)
{
    const auto url = VendorSource::validURL(text.toStdString());
    return url ? QString::fromStdString(*url) : QString();
}
