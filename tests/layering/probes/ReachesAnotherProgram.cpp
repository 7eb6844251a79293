// Programs meet only through the registry, files and messages; one naming another's header must not
// compile.
#include "weather/UpdateRun.h"
