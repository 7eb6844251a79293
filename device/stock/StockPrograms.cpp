/*
 * Binds the image names of the phone and messaging programs to their entry points on a device.
 */
#include "device/stock/StockPrograms.h"

#include "device/stock/MessagingProgram.h"
#include "device/stock/PhoneProgram.h"

namespace travona::stock {

void RegisterStockPrograms(ce::Device& device) {
    device.RegisterImage(u"cprog", PhoneProgram::Main);
    device.RegisterImage(u"tmail", MessagingProgram::Main);
}

} // namespace travona::stock
