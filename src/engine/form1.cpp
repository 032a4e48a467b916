// Creation of the engine state; its parts release what they hold themselves.
#include "engine/form1.h"

namespace rv3 {

TForm1::TForm1(Host& h) : host(h) {}

}  // namespace rv3
