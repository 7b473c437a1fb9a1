/*
 * Ties the two Flurry keys, one per store, to their data names.
 */
#include "services/MyFlurry.h"

namespace Gameplay {

void MyFlurry::Describe(Platform::TypeBuilder<MyFlurry>& t) {
    t.Field("flurryAndroidApiKey", &MyFlurry::flurryAndroidApiKey);
    t.Field("flurryIosApiKey", &MyFlurry::flurryIosApiKey);
}

}  // namespace Gameplay
