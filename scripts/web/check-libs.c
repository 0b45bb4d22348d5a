/* A first run of the browser's libraries, under node, before a build may use them: SDL starts
 * and takes a mutex (an SDL configured without the compiler's atomics recurses into its own
 * mutex here), SDL_image decodes a PNG, SDL_ttf and SDL_mixer start, SQLite stores a row.
 * Prints "check passed" and ends with 0, or names what failed and ends with 1. */
#include <SDL.h>
#include <SDL_image.h>
#include <SDL_mixer.h>
#include <SDL_ttf.h>
#include <sqlite3.h>
#include <stdio.h>

static int failed(const char* what, const char* why) {
  fprintf(stderr, "check failed: %s: %s\n", what, why ? why : "");
  return 1;
}

int main(void) {
  if (SDL_Init(SDL_INIT_TIMER | SDL_INIT_EVENTS) != 0) return failed("SDL_Init", SDL_GetError());
  SDL_mutex* mutex = SDL_CreateMutex();
  if (!mutex || SDL_LockMutex(mutex) != 0 || SDL_UnlockMutex(mutex) != 0) return failed("SDL mutex", SDL_GetError());
  SDL_DestroyMutex(mutex);
  SDL_atomic_t counter = {0};
  SDL_AtomicAdd(&counter, 2);
  if (SDL_AtomicGet(&counter) != 2) return failed("SDL atomics", "wrong count");

  /* A 1x1 PNG, one opaque green pixel. */
  static const unsigned char png[] = {
      0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a, 0x00, 0x00, 0x00, 0x0d, 0x49, 0x48, 0x44, 0x52, 0x00, 0x00,
      0x00, 0x01, 0x00, 0x00, 0x00, 0x01, 0x08, 0x06, 0x00, 0x00, 0x00, 0x1f, 0x15, 0xc4, 0x89, 0x00, 0x00, 0x00,
      0x0d, 0x49, 0x44, 0x41, 0x54, 0x78, 0x9c, 0x63, 0xe0, 0xb6, 0xd5, 0xfa, 0x0f, 0x00, 0x02, 0x3b, 0x01, 0x72,
      0x54, 0xfd, 0x26, 0x40, 0x00, 0x00, 0x00, 0x00, 0x49, 0x45, 0x4e, 0x44, 0xae, 0x42, 0x60, 0x82};
  SDL_Surface* picture = IMG_Load_RW(SDL_RWFromConstMem(png, sizeof png), 1);
  if (!picture || picture->w != 1 || picture->h != 1) return failed("SDL_image", IMG_GetError());
  SDL_FreeSurface(picture);

  if (TTF_Init() != 0) return failed("SDL_ttf", TTF_GetError());
  TTF_Quit();
  const SDL_version* mixer = Mix_Linked_Version();
  if (mixer->major != SDL_MIXER_MAJOR_VERSION) return failed("SDL_mixer", "another version than its header");

  sqlite3* db = NULL;
  if (sqlite3_open(":memory:", &db) != SQLITE_OK ||
      sqlite3_exec(db, "CREATE TABLE t(x); INSERT INTO t VALUES (1);", NULL, NULL, NULL) != SQLITE_OK ||
      sqlite3_changes(db) != 1)
    return failed("SQLite", db ? sqlite3_errmsg(db) : "cannot open");
  sqlite3_close(db);

  SDL_Quit();
  puts("check passed");
  return 0;
}
