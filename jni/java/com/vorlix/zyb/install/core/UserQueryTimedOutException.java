package com.vorlix.zyb.install.core;

/** An account lookup did not answer within its time limit. */
public class UserQueryTimedOutException extends RuntimeException {
  private static final long serialVersionUID = 1L;

  public UserQueryTimedOutException(String message) {
    super(message);
  }
}
