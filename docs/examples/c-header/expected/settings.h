#ifndef SETTINGS_H
#define SETTINGS_H

#define WIDTH 640 /* pixels */
#define HEIGHT 480 /* pixels */
#define FPS 60 /* frames per second */

#endif
