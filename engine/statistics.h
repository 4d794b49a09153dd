// Two-variable statistics over the sums kept in R0..R5.
#pragma once

void stat_add_point();
void stat_remove_point();
void stat_mean();
void stat_std_dev();
void linear_regression();
void correlation_to_y();
void estimate_y();
void estimate_x();
