/*
 * Ties the IronSource app keys and debug flag to data names that differ from the key members'
 * names.
 */
#include "services/MyIronSource.h"

namespace Gameplay {

void MyIronSource::Describe(Platform::TypeBuilder<MyIronSource>& t) {
    t.Field("_appKeyIOS", &MyIronSource::appKeyIos);
    t.Field("_appKeyGooglePlay", &MyIronSource::appKeyGooglePlay);
    t.Field("isDebug", &MyIronSource::isDebug);
}

}  // namespace Gameplay
