#pragma once
// Bullet's packaged solver steps each contact and friction row in plain scalar code (the
// library is built without its SIMD paths). These rows do the same arithmetic in the same
// order, four floats at a time: the results are the same bits.

#include <BulletDynamics/ConstraintSolver/btSequentialImpulseConstraintSolver.h>

#include <memory>

namespace vorgo::phys {

/// One row with both limits (friction) and one with only its lower limit (a contact); each
/// returns the row's residual, as the solver's own rows do.
btScalar solveRowGeneric(btSolverBody& a, btSolverBody& b, const btSolverConstraint& c);
btScalar solveRowLowerLimit(btSolverBody& a, btSolverBody& b, const btSolverConstraint& c);

/// Bullet's sequential impulse solver with the two above as its rows where they run four
/// floats at a time (SSE); it sets its row functions anew for every group it solves.
std::unique_ptr<btSequentialImpulseConstraintSolver> makeSolver();

} // namespace vorgo::phys
