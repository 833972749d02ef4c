#include "engine/render/Frustum.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace velmora {

FrustumLanes::FrustumLanes(const Frustum& f) {
  for (size_t i = 0; i < 8; ++i) {
    // The two spare lanes hold a plane of zeros, which rules nothing out (and is masked off).
    const Plane p = i < f.planes.size() ? f.planes[i] : Plane{};
    nx[i] = p.normal.x, ny[i] = p.normal.y, nz[i] = p.normal.z;
    ax[i] = std::fabs(p.normal.x), ay[i] = std::fabs(p.normal.y), az[i] = std::fabs(p.normal.z);
    d[i] = p.distance;
  }
}

bool FrustumLanes::Intersects(const Bounds& b, uint8_t& firstPlane) const {
  unsigned outside = 0;  // bit i: plane i rules the box out
#if defined(__SSE2__)
  const __m128 cx = _mm_set1_ps(b.center.x), cy = _mm_set1_ps(b.center.y), cz = _mm_set1_ps(b.center.z);
  const __m128 ex = _mm_set1_ps(b.extents.x), ey = _mm_set1_ps(b.extents.y), ez = _mm_set1_ps(b.extents.z);
  const __m128 sign = _mm_set1_ps(-0.0f);
  for (int g = 0; g < 8; g += 4) {
    // Plane::GetDistanceToPoint and Frustum::Outside's radius, summed in their order.
    const __m128 dist = _mm_add_ps(
        _mm_add_ps(_mm_add_ps(_mm_mul_ps(_mm_load_ps(nx + g), cx), _mm_mul_ps(_mm_load_ps(ny + g), cy)),
                   _mm_mul_ps(_mm_load_ps(nz + g), cz)),
        _mm_load_ps(d + g));
    const __m128 r = _mm_add_ps(_mm_add_ps(_mm_mul_ps(_mm_load_ps(ax + g), ex), _mm_mul_ps(_mm_load_ps(ay + g), ey)),
                                _mm_mul_ps(_mm_load_ps(az + g), ez));
    outside |= static_cast<unsigned>(_mm_movemask_ps(_mm_cmplt_ps(dist, _mm_xor_ps(r, sign)))) << g;
  }
#else
  for (int i = 0; i < 6; ++i) {
    const float dist = ((nx[i] * b.center.x + ny[i] * b.center.y) + nz[i] * b.center.z) + d[i];
    const float r = (ax[i] * b.extents.x + ay[i] * b.extents.y) + az[i] * b.extents.z;
    if (dist < -r) outside |= 1u << i;
  }
#endif
  outside &= 0x3f;
  if (!outside) return true;
  // The plane tried first stays when it still rules the box out; otherwise the first in order.
  if (!(outside & (1u << firstPlane))) firstPlane = static_cast<uint8_t>(__builtin_ctz(outside));
  return false;
}

}  // namespace velmora
