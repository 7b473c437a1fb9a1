/*
 * Names the authored fields of the sky and haze for the data loader and refuses fog values that
 * are out of range.
 */
#include "platform/Atmosphere.h"

#include "platform/TypeBuilder.h"

namespace Platform {

void Atmosphere::Describe(TypeBuilder<Atmosphere>& t) {
    t.Field("skyColor", &Atmosphere::skyColor);
    t.Field("fogColor", &Atmosphere::fogColor);
    t.Field("fogStart", &Atmosphere::fogStart);
    t.Field("fogEnd", &Atmosphere::fogEnd);
    t.Field("fogDensity", &Atmosphere::fogDensity);
    t.Limit([](const Atmosphere& a, DataIssues& issues) {
        // The conditions are negated so that NaN, which fails every such comparison, is refused
        // too. A fogEnd equal to fogStart also fails.
        if (!(a.fogStart >= 0.0f)) issues.Fail("/fogStart", "a distance of zero metres or more is expected");
        if (!(a.fogEnd > a.fogStart)) issues.Fail("/fogEnd", "a distance beyond fogStart is expected");
        if (!(a.fogDensity >= 0.0f && a.fogDensity <= 1.0f)) issues.Fail("/fogDensity", "a value from 0 to 1 is expected");
    });
}

}  // namespace Platform
