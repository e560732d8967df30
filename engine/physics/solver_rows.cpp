/*
 * Solves one constraint row between two bodies: the velocity changes gathered so far give an
 * impulse change, the row's accumulated impulse is clamped, and what remains is applied to both
 * bodies. Rows affect each other through the bodies' delta velocities, so the order they are
 * solved in matters. With SSE, makeSolver installs these rows in its solver; without it, it
 * returns Bullet's own solver and these rows serve direct callers only.
 */
#include "engine/physics/solver_rows.h"

#if defined(__SSE__)
#include <xmmintrin.h>
#endif

namespace vorgo::phys {
namespace {

#if defined(__SSE__)
inline __m128 load(const btVector3& v) { return _mm_loadu_ps(v.m_floats); }
// Clears the fourth lane: _mm_set_epi32 takes the highest lane first, so the leading 0 masks w and
// the three -1 keep x, y and z.
inline __m128 xyz(__m128 v) { return _mm_and_ps(v, _mm_castsi128_ps(_mm_set_epi32(0, -1, -1, -1))); }

// The change of the row's impulse before its limits: the two bodies' velocities along it,
// each as btVector3::dot sums them ((x + y) + z), linear part before angular.
inline btScalar unclamped(const btSolverBody& a, const btSolverBody& b, const btSolverConstraint& c) {
    __m128 p1 = _mm_mul_ps(load(c.m_contactNormal1), load(a.m_deltaLinearVelocity));
    __m128 q1 = _mm_mul_ps(load(c.m_relpos1CrossNormal), load(a.m_deltaAngularVelocity));
    __m128 p2 = _mm_mul_ps(load(c.m_contactNormal2), load(b.m_deltaLinearVelocity));
    __m128 q2 = _mm_mul_ps(load(c.m_relpos2CrossNormal), load(b.m_deltaAngularVelocity));
    // Afterwards q2 holds the w parts, which are left out of the sum. Lanes 0 and 1 of the sum are
    // body a's linear and angular dots, lanes 2 and 3 body b's.
    _MM_TRANSPOSE4_PS(p1, q1, p2, q2); // now the x, y, z (and w) parts of the four products
    // The aligned store faults on an address that is not a multiple of 16.
    alignas(16) float dot[4];
    _mm_store_ps(dot, _mm_add_ps(_mm_add_ps(p1, q1), p2));
    const btScalar vel1 = dot[0] + dot[1];
    const btScalar vel2 = dot[2] + dot[3];
    // Subtracted in two steps below, since adding vel1 and vel2 first could round differently.
    // With m_rhs 1, applied impulse 2, m_cfm 0.1, m_jacDiagABInv 0.5 and velocities 0.4 and -0.2:
    // 1 - 0.2 - 0.2 + 0.1 = 0.7.
    btScalar delta = c.m_rhs - btScalar(c.m_appliedImpulse) * c.m_cfm;
    delta -= vel1 * c.m_jacDiagABInv;
    delta -= vel2 * c.m_jacDiagABInv;
    return delta;
}

// btSolverBody::internalApplyImpulse, per lane in its order; the fourth float kept.
inline void apply(btSolverBody& body, const btVector3& normal, const btVector3& angular, btScalar impulse) {
    if (!body.m_originalBody) return;
    const __m128 i = _mm_set1_ps(impulse);
    // The grouping of these products is part of the result: float multiplication rounds at each
    // step, so regrouping can change the last bits.
    const __m128 lin = _mm_mul_ps(_mm_mul_ps(_mm_mul_ps(load(normal), load(body.m_invMass)), i),
                                  load(body.m_linearFactor));
    const __m128 ang = _mm_mul_ps(load(angular), _mm_mul_ps(i, load(body.m_angularFactor)));
    _mm_storeu_ps(body.m_deltaLinearVelocity.m_floats, _mm_add_ps(load(body.m_deltaLinearVelocity), xyz(lin)));
    _mm_storeu_ps(body.m_deltaAngularVelocity.m_floats, _mm_add_ps(load(body.m_deltaAngularVelocity), xyz(ang)));
}

#else
inline btScalar unclamped(const btSolverBody& a, const btSolverBody& b, const btSolverConstraint& c) {
    const btScalar vel1 = c.m_contactNormal1.dot(a.m_deltaLinearVelocity) +
                          c.m_relpos1CrossNormal.dot(a.m_deltaAngularVelocity);
    const btScalar vel2 = c.m_contactNormal2.dot(b.m_deltaLinearVelocity) +
                          c.m_relpos2CrossNormal.dot(b.m_deltaAngularVelocity);
    btScalar delta = c.m_rhs - btScalar(c.m_appliedImpulse) * c.m_cfm;
    delta -= vel1 * c.m_jacDiagABInv;
    delta -= vel2 * c.m_jacDiagABInv;
    return delta;
}

inline void apply(btSolverBody& body, const btVector3& normal, const btVector3& angular, btScalar impulse) {
    body.internalApplyImpulse(normal * body.internalGetInvMass(), angular, impulse);
}
#endif

inline btScalar finish(btSolverBody& a, btSolverBody& b, const btSolverConstraint& c, btScalar delta) {
    apply(a, c.m_contactNormal1, c.m_angularComponentA, delta);
    apply(b, c.m_contactNormal2, c.m_angularComponentB, delta);
    // Dividing the impulse by m_jacDiagABInv turns it back into a velocity error: 0.5 with 0.25
    // gives 2. The literal is a double, so rounding to btScalar happens once, at the end.
    return btScalar(delta * (1. / c.m_jacDiagABInv));
}


// One row: its impulse clamped to its lower limit and, with `kUpper`, to its upper one too.
template <bool kUpper>
btScalar solveRow(btSolverBody& a, btSolverBody& b, const btSolverConstraint& c) {
    btScalar delta = unclamped(a, b, c);
    const btScalar sum = btScalar(c.m_appliedImpulse) + delta;
    // The limits hold for the accumulated impulse, not for this change, so a later pass may take
    // back part of an earlier push. With 2 applied, a change of -3 and a lower limit of 0, the sum
    // is -1: the change becomes -2 and the total 0. The change must be computed before the total
    // is overwritten.
    if (sum < c.m_lowerLimit) {
        delta = c.m_lowerLimit - c.m_appliedImpulse;
        c.m_appliedImpulse = c.m_lowerLimit;
    } else if (kUpper && sum > c.m_upperLimit) {
        delta = c.m_upperLimit - c.m_appliedImpulse;
        c.m_appliedImpulse = c.m_upperLimit;
    } else {
        c.m_appliedImpulse = sum;
    }
    return finish(a, b, c, delta);
}
} // namespace

btScalar solveRowGeneric(btSolverBody& a, btSolverBody& b, const btSolverConstraint& c) {
    return solveRow<true>(a, b, c);
}
btScalar solveRowLowerLimit(btSolverBody& a, btSolverBody& b, const btSolverConstraint& c) {
    return solveRow<false>(a, b, c);
}

#if defined(__SSE__)
namespace {
// The solver's setup of each group puts its own row functions back: ours go in after it.
class RowSolver final : public btSequentialImpulseConstraintSolver {
protected:
    btScalar solveGroupCacheFriendlySetup(btCollisionObject** bodies, int numBodies, btPersistentManifold** manifolds,
                                          int numManifolds, btTypedConstraint** constraints, int numConstraints,
                                          const btContactSolverInfo& info, btIDebugDraw* debugDrawer) override {
        const btScalar r = btSequentialImpulseConstraintSolver::solveGroupCacheFriendlySetup(
            bodies, numBodies, manifolds, numManifolds, constraints, numConstraints, info, debugDrawer);
        setConstraintRowSolverGeneric(&solveRowGeneric);
        setConstraintRowSolverLowerLimit(&solveRowLowerLimit);
        return r;
    }
};
} // namespace

std::unique_ptr<btSequentialImpulseConstraintSolver> makeSolver() { return std::make_unique<RowSolver>(); }
#else
std::unique_ptr<btSequentialImpulseConstraintSolver> makeSolver() {
    return std::make_unique<btSequentialImpulseConstraintSolver>();
}
#endif

} // namespace vorgo::phys
