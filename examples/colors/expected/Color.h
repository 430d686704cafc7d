/* Two plain constants, unscoped: Red is 0 and Blue is 1. */
enum Color {
    Red,
    Blue
};
