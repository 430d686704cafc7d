#define RED 4
#define GREEN 0
/* not read: x10 */
#define BLUE 1
/* not read: // dim */
