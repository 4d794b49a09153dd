/*
 * Tests for the engine's numeric routines: stack moves, register store and recall, the random
 * generator, angle conversion, hours-minutes-seconds conversion, polar and rectangular conversion,
 * statistics, factorial and the integer and fraction split. Every routine works on the shared
 * global calc state, so the MathTest fixture resets it and seeds random_state to 1 before each
 * test. Loops that try several cases call SetUp() again themselves, so each case starts fresh.
 * StatisticsTest extends the fixture with three points on y = 2x. Most checks use exact EXPECT_EQ
 * on doubles, so any change in the order of operations or in a constant shows up.
 */
#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <limits>

#include "engine/machine.h"
#include "engine/stack.h"
#include "engine/angles.h"
#include "engine/conversions.h"
#include "engine/functions.h"
#include "engine/statistics.h"

namespace {

// NaN never compares equal, so NaN results are checked with std::isnan, never with EXPECT_EQ.
const double inf = std::numeric_limits<double>::infinity();
const double nan_value = std::numeric_limits<double>::quiet_NaN();

class MathTest : public ::testing::Test {
protected:
    // The fixed seed makes next_random's sequence the same in every test.
    void SetUp() override
    {
        reset_calc_state();
        random_state = 1;
    }
    // Writes the four registers directly, with no lift, so each test starts from a known stack.
    void set_stack(double x, double y, double z, double t)
    {
        calc.x = x;
        calc.y = y;
        calc.z = z;
        calc.t = t;
    }
    void expect_stack(double x, double y, double z, double t, const char* what)
    {
        EXPECT_EQ(x, calc.x) << what;
        EXPECT_EQ(y, calc.y) << what;
        EXPECT_EQ(z, calc.z) << what;
        EXPECT_EQ(t, calc.t) << what;
    }
};

// ---- stack and registers ----

TEST_F(MathTest, StackMoves)
{
    // Each move is a plain function acting on the global stack. Starting from 1, 2, 3, 4: lift
    // copies X into Y and loses T (1, 1, 2, 3). Drop keeps T in both Z and T (1, 3, 4, 4).
    struct Case {
        void (*move)();
        const char* name;
        double x, y, z, t;
    } cases[] = {
        {stack_lift, "lift", 1, 1, 2, 3},
        {stack_drop, "drop", 1, 3, 4, 4},
        {roll_down, "roll down", 2, 3, 4, 1},
        {swap_xy, "swap", 2, 1, 3, 4},
    };
    for (const Case& c : cases) {
        set_stack(1, 2, 3, 4);
        // Set to 9 so the check after each move shows no move touches last X.
        calc.last_x = 9;
        c.move();
        expect_stack(c.x, c.y, c.z, c.t, c.name);
        EXPECT_EQ(9, calc.last_x) << c.name;
    }
}

// The angle mode and the pending lift are set beforehand to show that clearing leaves them alone.
TEST_F(MathTest, ClearRegistersClearsStackLastXAndAllRegistersOnly)
{
    set_stack(1, 2, 3, 4);
    calc.last_x = 5;
    for (double& r : calc.reg) r = 7;
    calc.angle_mode = ANGLE_GRD;
    calc.lift_pending = 1;
    clear_registers();
    expect_stack(0, 0, 0, 0, "cleared");
    EXPECT_EQ(0, calc.last_x);
    for (double r : calc.reg) EXPECT_EQ(0, r);
    EXPECT_EQ(ANGLE_GRD, calc.angle_mode);
    EXPECT_EQ(1, calc.lift_pending);
}

TEST_F(MathTest, StoreWithArithmeticUsesTheRegisterAsLeftOperand)
{
    // The register is the left operand: with R3 = 8 and X = 2, subtract gives 6 and divide gives
    // 4. Dividing by X = 0 gives inf.
    struct Case {
        StoOp op;
        double x, reg, result;
    } cases[] = {
        {STO_PLAIN, 2, 8, 2},    {STO_ADD, 2, 8, 10},    {STO_SUBTRACT, 2, 8, 6},
        {STO_MULTIPLY, 2, 8, 16}, {STO_DIVIDE, 2, 8, 4}, {STO_DIVIDE, 0, 8, inf},
    };
    for (const Case& c : cases) {
        // Resetting before each case keeps R2 and R4 at 0, which shows the store touches only R3.
        SetUp();
        calc.x = c.x;
        calc.last_x = 5;
        calc.reg[3] = c.reg;
        calc.sto_op = c.op;
        store_register(3);
        EXPECT_EQ(c.result, calc.reg[3]) << "sto_op " << c.op;
        EXPECT_EQ(c.x, calc.x);
        EXPECT_EQ(5, calc.last_x);
        EXPECT_EQ(0, calc.reg[2]);
        EXPECT_EQ(0, calc.reg[4]);
    }
    // The loop's last case left sto_op at STO_DIVIDE, so this store computes 0 / 0.
    calc.x = 0;
    calc.reg[3] = 0;
    store_register(3);
    EXPECT_TRUE(std::isnan(calc.reg[3])) << "0 / 0";
}

TEST_F(MathTest, RecallLiftsTheStack)
{
    set_stack(1, 2, 3, 4);
    calc.reg[9] = 42;
    recall_register(9);
    expect_stack(42, 1, 2, 3, "RCL 9");
}

TEST_F(MathTest, RegisterIndexOutsideZeroToNineIsIgnored)
{
    set_stack(1, 2, 3, 4);
    for (double& r : calc.reg) r = 6;
    calc.sto_op = STO_ADD;
    // With STO_ADD pending, a store to any of these indexes would change a register. An unchanged
    // stack shows recall neither lifted nor wrote X.
    for (int n : {-1, 10, 1000}) {
        store_register(n);
        recall_register(n);
    }
    expect_stack(1, 2, 3, 4, "bad index");
    for (double r : calc.reg) EXPECT_EQ(6, r);
}

TEST_F(MathTest, RandomSequenceStartsAtOneAndRestarts)
{
    EXPECT_EQ(16838, next_random());
    EXPECT_EQ(5758, next_random());
    EXPECT_EQ(10113, next_random());
    // Over ten thousand draws every value stays within 0 to 32767.
    for (int i = 0; i < 10000; ++i) {
        int r = next_random();
        ASSERT_GE(r, 0);
        ASSERT_LE(r, 32767);
    }
    // Setting the seed back to 1 restarts the sequence at its first value.
    random_state = 1;
    EXPECT_EQ(16838, next_random());
}

// ---- angles ----

TEST_F(MathTest, FixedConversionsKeepTheirOrderOfOperations)
{
    // Exact expected doubles pin the rounding order. At 180 degrees the product is rounded before
    // the division, giving 3.1415926535900005.
    EXPECT_EQ(3.1415926535900005, degrees_to_radians(180));  // product rounded first
    EXPECT_EQ(0.7853981633975001, degrees_to_radians(45));
    EXPECT_EQ(57.29577951307855, radians_to_degrees(1));     // quotient rounded first
    EXPECT_EQ(40.107045659154984, radians_to_degrees(0.7));  // not 0.7 * 180 / pi
    EXPECT_EQ(5.729577951307855, radians_to_degrees(0.1));   // not 0.1 * (180 / pi)
    EXPECT_EQ(89.99999999999407, radians_to_degrees(std::asin(1.0)));
    EXPECT_EQ(179.99999999998815, radians_to_degrees(std::acos(-1.0)));
}

TEST_F(MathTest, StackConversionsFollowTheAngleMode)
{
    // the inputs are chosen where another order of operations rounds differently
    struct Case {
        AngleMode mode;
        double value, radians, back;
    } cases[] = {
        {ANGLE_DEG, 45, 0.7853981633975001, 40.107045659154984},
        {ANGLE_GRD, 150, 2.3561944901925, 44.56338406572776},
        {ANGLE_RAD, 2.5, 2.5, 0.7},
    };
    // Each mode is tried on both X and Y. The 7 in the other slot shows only the named slot is
    // converted. In RAD both directions return the value unchanged.
    for (const Case& c : cases) {
        for (int slot : {SLOT_X, SLOT_Y}) {
            SetUp();
            calc.angle_mode = c.mode;
            double& reg = slot == SLOT_X ? calc.x : calc.y;
            double& other = slot == SLOT_X ? calc.y : calc.x;
            reg = c.value;
            other = 7;
            stack_to_radians(slot);
            EXPECT_EQ(c.radians, reg) << "mode " << c.mode << " slot " << slot;
            reg = 0.7;
            stack_from_radians(slot);
            EXPECT_EQ(c.back, reg) << "mode " << c.mode << " slot " << slot;
            EXPECT_EQ(7, other);
        }
    }
    calc.angle_mode = ANGLE_GRD;
    calc.x = 0.1;
    stack_from_radians(SLOT_X);
    EXPECT_EQ(6.366197723675395, calc.x);  // not 0.1 * 200 / pi
    calc.x = 30;
    stack_to_radians(SLOT_X);
    EXPECT_EQ(0.4712388980385, calc.x);  // not 30 * (pi / 200)
    // Slots 2 and -1 are neither X nor Y, so both calls leave X at 200.
    calc.x = 200;
    stack_to_radians(2);  // no such slot
    stack_from_radians(-1);
    EXPECT_EQ(200, calc.x);
}

// ---- hours, minutes, seconds ----

TEST_F(MathTest, HoursToHms)
{
    // Hours in, H.MMSS out: 1.5 hours is 1 h 30 min, so 1.3. The sign carries through, so -1.5
    // becomes -1.3.
    struct Case {
        double hours, hms;
    } cases[] = {
        {1.5, 1.3},
        {2.25, 2.15},
        {0.1, 0.06},
        {-1.5, -1.3},
        {1.9999999999, 2},  // 59.99… s round to 60 and carry twice
        {10.755, 10.451799999999999},  // (45/100 + 10) + 18/10000
        {12.3456789, 12.2044444},      // only ten digits survive
        {0.0001, 0.000036},
        {0, 0},
        {32768.5, 32768.3},  // whole hours beyond 16 bits
        {-40000.25, -40000.15},
        {12345678.5, 12345678.3},
    };
    for (const Case& c : cases) EXPECT_EQ(c.hms, hours_to_hms(c.hours)) << c.hours;
}

TEST_F(MathTest, HmsToHours)
{
    struct Case {
        double hms, hours;
    } cases[] = {
        {1.3, 1.5},
        {1.303, 1.5083333333333333},
        {1.6, 2},  // 60 minutes are taken as they stand
        {-1.3, -1.5},
        {0.0005, 0.0013888888888888887},  // seconds keep their place below 0.001
        {32768.3, 32768.5},
        {12345678.3, 12345678.5},
    };
    // 1.303 reads as 1 h 30 min 30 s, which is 1 + 0.5 + 30/3600 = 1.5083333…
    for (const Case& c : cases) EXPECT_EQ(c.hours, hms_to_hours(c.hms)) << c.hms;
}

TEST_F(MathTest, HmsConversionsPassValuesWithoutRoomForMinutesUnchanged)
{
    // Values this large leave no fraction digits for minutes and seconds, so both conversions
    // return them as they are.
    for (double v : {1e8, -1e8, 123456789.5, 1e300, -DBL_MAX, inf, -inf}) {
        EXPECT_EQ(v, hours_to_hms(v)) << v;
        EXPECT_EQ(v, hms_to_hours(v)) << v;
    }
    EXPECT_TRUE(std::isnan(hours_to_hms(nan_value)));
    EXPECT_TRUE(std::isnan(hms_to_hours(nan_value)));
}

TEST_F(MathTest, SplitHmsCopesWithAnyMagnitude)
{
    // The parts are magnitudes with a separate sign flag: -1.303 gives 1, 30 and 30, with negative
    // set.
    HmsParts p = split_hms(-1.303);
    EXPECT_EQ(1, p.h);
    EXPECT_EQ(30, p.m);
    EXPECT_EQ(30, p.s);
    EXPECT_NE(0, p.negative);

    p = split_hms(1e300);
    EXPECT_NEAR(1e300, p.h, 1e288);
    EXPECT_EQ(0, p.m);
    EXPECT_EQ(0, p.s);

    p = split_hms(DBL_MAX);  // ten digits round above the largest double
    EXPECT_EQ(0, p.m);

    // For the smallest subnormal, hours and minutes are zero and the whole value moves four places
    // up into seconds.
    p = split_hms(DBL_TRUE_MIN);
    EXPECT_EQ(0, p.h);
    EXPECT_EQ(0, p.m);
    EXPECT_NEAR(DBL_TRUE_MIN * 1e4, p.s, 1e-321);

    // -inf splits into +inf hours with the sign flag set.
    p = split_hms(-inf);
    EXPECT_EQ(inf, p.h);
    EXPECT_NE(0, p.negative);
    p = split_hms(nan_value);
    EXPECT_TRUE(std::isnan(p.h));
}

// ---- polar and rectangular ----

TEST_F(MathTest, PolarInDegreesKeepsTheQuadrant)
{
    // x and y go in; the radius and the angle in degrees come out. For example, 3 and 4 give
    // radius 5 and angle 53.13.
    struct Case {
        double x, y, radius, angle;
    } cases[] = {
        {3, 4, 5, 53.13010235415248},
        {-3, -4, 5, -126.86989764583565},
        {-1, 0, 1, 179.99999999998815},  // the double pi through CALC_PI
        {0, 2, 2, 89.99999999999407},
        {0, 0, 0, 0},
        {-0.0, 0, 0, 0},  // atan2 would give 180 here: the origin has no angle
    };
    // to_polar leaves the radius in X and the angle in radians in Y. The Y conversion uses the
    // mode left after reset, which gives the degree values above. Z and T must survive.
    for (const Case& c : cases) {
        set_stack(c.x, c.y, 8, 9);
        to_polar();
        stack_from_radians(SLOT_Y);
        EXPECT_EQ(c.radius, calc.x) << c.x << ", " << c.y;
        EXPECT_NEAR(c.angle, calc.y, 1e-11) << c.x << ", " << c.y;
        EXPECT_EQ(8, calc.z);
        EXPECT_EQ(9, calc.t);
    }
}

TEST_F(MathTest, RectangularAndBackReturnsThePoint)
{
    // Radius 2 at 30 degrees gives x = 2 cos 30 = 1.732 and y = 2 sin 30 = 1, with rounding in the
    // last digits.
    set_stack(2, 30, 8, 9);
    stack_to_radians(SLOT_Y);
    to_rectangular();
    EXPECT_NEAR(1.7320508075688428, calc.x, 1e-15);
    EXPECT_NEAR(1.0000000000000597, calc.y, 1e-15);
    EXPECT_EQ(8, calc.z);
    EXPECT_EQ(9, calc.t);

    // A round trip through all four quadrants, including 179 degrees near the edge of atan2's
    // range, must give back radius 1 and the same angle.
    for (double angle : {150.0, -30.0, -150.0, 179.0}) {
        set_stack(1, angle, 0, 0);
        stack_to_radians(SLOT_Y);
        to_rectangular();
        to_polar();
        stack_from_radians(SLOT_Y);
        EXPECT_NEAR(1, calc.x, 1e-15) << angle;
        EXPECT_NEAR(angle, calc.y, 1e-10) << angle;
    }
}

// ---- statistics ----

class StatisticsTest : public MathTest {
protected:
    // X holds each x value and Y its y value as each point is added. Afterwards the stack is set
    // to 7, 8 so that later checks can see how far it was lifted.
    void add_points()
    {
        const double points[][2] = {{1, 2}, {2, 4}, {3, 6}};  // y = 2x
        for (const auto& p : points) {
            calc.x = p[0];
            calc.y = p[1];
            stat_add_point();
        }
        set_stack(7, 8, 0, 0);
    }
};

TEST_F(StatisticsTest, AddPointUpdatesTheSumsAndShowsN)
{
    set_stack(2, 3, 4, 5);
    stat_add_point();
    // One point x = 2, y = 3 fills R0 to R5 with n = 1, Σx = 2, Σx² = 4, Σy = 3, Σy² = 9 and Σxy =
    // 6. X is replaced by n, and Y, Z and T stay.
    const double sums[6] = {1, 2, 4, 3, 9, 6};
    for (int i = 0; i < 6; ++i) EXPECT_EQ(sums[i], calc.reg[i]) << "R" << i;
    expect_stack(1, 3, 4, 5, "after add");
    calc.x = 2;
    stat_remove_point();
    for (int i = 0; i < 6; ++i) EXPECT_EQ(0, calc.reg[i]) << "R" << i;
    calc.x = 2;
    stat_remove_point();  // nothing stops n from going negative
    const double negative[6] = {-1, -2, -4, -3, -9, -6};
    for (int i = 0; i < 6; ++i) EXPECT_EQ(negative[i], calc.reg[i]) << "R" << i;
    EXPECT_EQ(-1, calc.x);
}

// Mean and deviation each give an x result in X and a y result in Y, pushing 7 and 8 up to Z and
// T. For x = 1, 2, 3: mean 2, deviation 1.
TEST_F(StatisticsTest, MeanAndDeviationLiftTwice)
{
    add_points();
    stat_mean();
    expect_stack(2, 4, 7, 8, "mean");
    set_stack(7, 8, 0, 0);
    stat_std_dev();
    expect_stack(1, 2, 7, 8, "deviation");
}

TEST_F(StatisticsTest, RegressionAndEstimates)
{
    add_points();
    // For y = 2x the regression gives an intercept of 0 in X and a slope of 2 in Y.
    linear_regression();
    EXPECT_EQ(0, calc.x);
    EXPECT_EQ(2, calc.y);

    struct Case {
        void (*estimate)();
        const char* name;
        double estimate_value;
    } cases[] = {{estimate_y, "y,r", 20}, {estimate_x, "x,r", 5}};
    // At input 10, estimate_y gives 20 and estimate_x gives 5. The input X is replaced, r = 1 goes
    // to Y, and the old Y and Z move up to Z and T.
    for (const Case& c : cases) {
        set_stack(10, 8, 9, 0);
        c.estimate();
        EXPECT_EQ(c.estimate_value, calc.x) << c.name;
        EXPECT_DOUBLE_EQ(1, calc.y) << c.name;
        EXPECT_EQ(8, calc.z) << c.name;
        EXPECT_EQ(9, calc.t) << c.name;
    }
}

TEST_F(StatisticsTest, CorrelationSignFollowsTheSlope)
{
    // These points fall as x rises, so r is negative.
    const double points[][2] = {{1, 5}, {2, 3}, {4, 0}};
    for (const auto& p : points) {
        calc.x = p[0];
        calc.y = p[1];
        stat_add_point();
    }
    correlation_to_y();
    EXPECT_NEAR(-0.997176464952738, calc.y, 1e-14);
}

// With a single point the sample deviation divides by n - 1 = 0, so both results are NaN.
TEST_F(StatisticsTest, DeviationOfOnePointIsNotANumber)
{
    set_stack(2, 3, 0, 0);
    stat_add_point();
    stat_std_dev();
    EXPECT_TRUE(std::isnan(calc.x));
    EXPECT_TRUE(std::isnan(calc.y));
}

// ---- factorial, integer and fraction ----

TEST_F(MathTest, FactorialFollowsSpougeWhereItDoesNotOverflow)
{
    // Tolerances allow for the approximation; 5! comes out as 119.9999999999965, not 120.
    struct Case {
        double z, value, tolerance;
    } cases[] = {
        {0.5, 0.886226925452756, 2e-15},
        {1, 0.999999999999995, 2e-15},
        {2.5, 3.32335097044784, 1e-13},
        {3, 5.99999999999985, 1e-13},
        {5, 119.9999999999965, 1e-12},
        {10, 3628799.999999399, 1e-8},
    };
    for (const Case& c : cases) EXPECT_NEAR(c.value, gamma_factorial(c.z), c.tolerance) << c.z;
}

// Results are checked against std::tgamma(z + 1) with a relative tolerance of 1e-12. Only results
// beyond the double range give inf.
TEST_F(MathTest, FactorialOfLargeArgumentsOverflowsOnlyWithTheResult)
{
    // across the point near 140.6 where the power term alone overflows
    for (double z : {100.0, 140.0, 140.6, 140.7, 150.0, 170.0, 170.6}) {
        double expected = std::tgamma(z + 1);
        EXPECT_NEAR(expected, gamma_factorial(z), expected * 1e-12) << z;
    }
    EXPECT_NEAR(5.7134e262, gamma_factorial(150), 1e258);
    EXPECT_EQ(inf, gamma_factorial(170.63));
    EXPECT_EQ(inf, gamma_factorial(1000));
    EXPECT_EQ(inf, gamma_factorial(inf));
    EXPECT_TRUE(std::isnan(gamma_factorial(nan_value)));
}

TEST_F(MathTest, IntegerAndFractionSplitTowardZero)
{
    // Both splits truncate toward zero. Expected fractions are written as v minus the whole part
    // so that they round the same way as the code's subtraction.
    struct Case {
        double v, whole, fraction;
    } cases[] = {
        {-2.7, -2, -2.7 + 2},
        {5, 5, 0},
        {3.99, 3, 3.99 - 3},
        {-3.99, -3, -3.99 + 3},
        {3.75, 3, 0.75},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.whole, integer_part(c.v)) << c.v;
        EXPECT_EQ(c.fraction, fraction_part(c.v)) << c.v;
    }
}

}  // namespace
