/*
 * Ties the two SuperSonic keys to their data names, which start with an underscore.
 */
#include "services/MySuperSonic.h"

namespace Gameplay {

void MySuperSonic::Describe(Platform::TypeBuilder<MySuperSonic>& t) {
    t.Field("_apiKeyIOS", &MySuperSonic::apiKeyIos);
    t.Field("_apiKeyGooglePlay", &MySuperSonic::apiKeyGooglePlay);
}

}  // namespace Gameplay
