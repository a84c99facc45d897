// The content model's interfaces are header-only so far; this unit keeps the library a real
// static library so that every later source simply joins it.
#include "Lumivast.ContentModel/IAsyncCountable.h"
#include "Lumivast.ContentModel/Querying/SortDirection.h"
