/*
 * Runs the engine's two row solvers beside Bullet's scalar ones on random constraint rows and
 * demands identical bits. Both sides get their own copies of the same bodies and row. Compared
 * afterwards are the returned residual, the accumulated impulse and the velocity changes of both
 * bodies.
 */
#include "engine/physics/solver_rows.h"

#include <BulletDynamics/ConstraintSolver/btSequentialImpulseConstraintSolver.h>
#include <BulletDynamics/Dynamics/btRigidBody.h>
#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <random>

namespace vorgo::phys {
namespace {

// Comparing bits is stricter than ==, which takes 0 and -0 as equal, and it lets a NaN match
// itself.
uint32_t bits(float f) { return std::bit_cast<uint32_t>(f); }

void expectSameBits(const btVector3& a, const btVector3& b, const char* what, int row) {
    for (int i = 0; i < 4; ++i)
        ASSERT_EQ(bits(a.m_floats[i]), bits(b.m_floats[i])) << what << " lane " << i << ", row " << row;
}

// Our rows against the solver's own scalar rows: random bodies and rows, limits that clamp
// below, above and not at all, a static side (no body behind it), the fourth floats too.
TEST(SolverRows, StepARowToTheSameBitsAsBulletsScalarRows) {
    btSequentialImpulseConstraintSolver solver;
    const btSingleConstraintRowSolver theirs[2] = {solver.getScalarConstraintRowSolverGeneric(),
                                                   solver.getScalarConstraintRowSolverLowerLimit()};
    // Must keep the order of the array above, since kind indexes both.
    const btSingleConstraintRowSolver ours[2] = {&solveRowGeneric, &solveRowLowerLimit};
    // Only has to exist: it gives moving sides a non-null m_originalBody. Its own mass does not
    // enter the rows.
    btRigidBody dummy(1, nullptr, nullptr);
    // The fixed seed repeats the same rows on each run, so a row number in a failure can be looked
    // up again.
    std::mt19937 rng(7);
    std::uniform_real_distribution<float> u(-3, 3);
    auto vec = [&] { return btVector3(u(rng), u(rng), u(rng)); };
    auto body = [&](bool moving) {
        btSolverBody b;
        b.m_deltaLinearVelocity = vec();
        b.m_deltaAngularVelocity = vec();
        b.m_deltaLinearVelocity.m_floats[3] = u(rng); // left as they are by both
        b.m_angularFactor = moving ? vec() : btVector3(0, 0, 0);
        b.m_linearFactor = btVector3(1, 1, 1);
        b.m_invMass = moving ? btVector3(0.5f, 0.5f, 0.5f) * std::fabs(u(rng)) : btVector3(0, 0, 0);
        b.m_originalBody = moving ? &dummy : nullptr;
        return b;
    };
    for (int row = 0; row < 4000; ++row) {
        btSolverConstraint c;
        c.m_relpos1CrossNormal = vec();
        c.m_contactNormal1 = vec().normalized();
        c.m_relpos2CrossNormal = vec();
        c.m_contactNormal2 = -c.m_contactNormal1;
        c.m_angularComponentA = vec();
        c.m_angularComponentB = vec();
        c.m_appliedImpulse = u(rng);
        // The 0.05 keeps the value away from zero; it ranges up to 3.05.
        c.m_jacDiagABInv = 0.05f + std::fabs(u(rng));
        c.m_rhs = u(rng) * 4;
        c.m_cfm = row % 3 == 0 ? 0.0f : std::fabs(u(rng)) * 0.1f;
        // Finite limits lie in -3 to 0 and 0 to 3, so lower never passes upper. Rows divisible by
        // 35, such as 0 and 35, have no limit on either side. The starting impulse is drawn apart
        // from them and may already lie outside.
        c.m_lowerLimit = row % 5 == 0 ? -SIMD_INFINITY : -std::fabs(u(rng));
        c.m_upperLimit = row % 7 == 0 ? SIMD_INFINITY : std::fabs(u(rng));
        // Side a is static when row % 4 is 1 and side b when it is 2, so the two are never static
        // together and half the rows have two moving bodies.
        const btSolverBody a0 = body(row % 4 != 1), b0 = body(row % 4 != 2);
        for (int kind = 0; kind < 2; ++kind) {
            // The solvers write into the bodies and the row, so each starts from fresh copies.
            btSolverBody a1 = a0, b1 = b0, a2 = a0, b2 = b0;
            btSolverConstraint c1 = c, c2 = c;
            const btScalar r1 = theirs[kind](a1, b1, c1);
            const btScalar r2 = ours[kind](a2, b2, c2);
            ASSERT_EQ(bits(r1), bits(r2)) << "residual, row " << row << " kind " << kind;
            ASSERT_EQ(bits(c1.m_appliedImpulse), bits(c2.m_appliedImpulse)) << "impulse, row " << row;
            expectSameBits(a1.m_deltaLinearVelocity, a2.m_deltaLinearVelocity, "a linear", row);
            expectSameBits(a1.m_deltaAngularVelocity, a2.m_deltaAngularVelocity, "a angular", row);
            expectSameBits(b1.m_deltaLinearVelocity, b2.m_deltaLinearVelocity, "b linear", row);
            expectSameBits(b1.m_deltaAngularVelocity, b2.m_deltaAngularVelocity, "b angular", row);
        }
    }
}

} // namespace
} // namespace vorgo::phys
